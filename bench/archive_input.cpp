// Writes the week archive of a long use into a data folder, with the weekly totals that go with
// it, for measuring what the archive costs a save and a start:
//   vivelta_archive_input FOLDER [YEARS [ITEMS_A_WEEK]]     (50 years of 30 items by default)
#include "common/ArchiveWeeks.h"
#include "model/ScoreText.h"
#include "storage/ArchiveFile.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: vivelta_archive_input FOLDER [YEARS [ITEMS_A_WEEK]]\n", stderr);
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]);
    const int years = argc > 2 ? std::atoi(argv[2]) : 50;
    const int items = argc > 3 ? std::atoi(argv[3]) : 30;
    const QList<ArchivedWeek> weeks = longArchive(years, items);
    const std::optional<QByteArray> archive = ArchiveFile::write(weeks);
    QByteArray totals;
    for (const ArchivedWeek &week : weeks) {
        if (week.status == ArchivedWeek::Status::Kept)
            totals += scoreText(week.score).toLatin1() + "\r\n";
    }
    if (!archive || !writeFile(folder + QStringLiteral("/weeks.csv"), *archive)
        || !writeFile(folder + QStringLiteral("/cfig.vtz"), totals)) {
        std::fprintf(stderr, "vivelta_archive_input: cannot write into %s\n", argv[1]);
        return 1;
    }
    std::printf("%lld weeks, %lld bytes of weeks.csv, %lld bytes of cfig.vtz\n", qlonglong(weeks.size()),
                qlonglong(archive->size()), qlonglong(totals.size()));
    return 0;
}
