/*
 * Exports the week archive of a data folder as CSV, to a file or to out. run() has the whole CSV
 * in memory before it writes any of it, so a folder that cannot be read leaves the target
 * untouched. Messages go to err, which keeps them out of a CSV sent to standard output.
 */
#include "ExportCommand.h"

#include "storage/ReadOnlyFolder.h"

#include <cerrno>
#include <cstring>

namespace ExportCommand {

namespace {

int fail(std::FILE *err, const QString &message)
{
    std::fprintf(err, "vivelta: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// The flush is part of the test, since fwrite() may only have filled the buffer.
bool print(std::FILE *out, const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size())
        && std::fflush(out) == 0;
}

} // namespace

int run(const QString &folder, const QString &target, std::FILE *out, std::FILE *err, ArchiveExport::Layout layout)
{
    ReadOnlyFolder data(folder);
    if (!data.isOpen())
        return fail(err, QStringLiteral("Cannot open folder %1").arg(folder));
    // A folder removed while a shell stood in it reads as empty: no weeks rather than the user's.
    if (data.isRemoved())
        return fail(err, QStringLiteral("Cannot open folder %1: it no longer exists").arg(folder));

    const ArchiveExport::Folder exported = ArchiveExport::ofFolder(data, layout);
    // No csv means that nothing could be exported. Damage beside a csv means that lines were left
    // out, which is told once the rest is written and gives exit code 3.
    if (!exported.csv)
        return fail(err, exported.error);
    if (target == QLatin1String("-")) {
        if (!print(out, *exported.csv))
            return fail(err,
                        QStringLiteral("cannot write to standard output: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
    } else if (const QString error = ArchiveExport::writeTo(data, target, *exported.csv); !error.isEmpty()) {
        return fail(err, error);
    }
    if (exported.damage.isEmpty())
        return 0;
    for (const QString &damage : exported.damage)
        std::fprintf(err, "vivelta: %s\n", damage.toLocal8Bit().constData());
    std::fputs("vivelta: the rest was exported.\n", err);
    return ExportedDamaged;
}

} // namespace ExportCommand
