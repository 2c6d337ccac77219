// Arbitrary save journals, found by a start or by a restore in a data folder that lies among
// files of other people's: whatever a journal says, no file outside the data folder changes.
//
// The input is the journal's text. "@0" to "@9" in it stand for the device and inode of the files
// planted in and around the folder (the week archive's folder among them, with a link in it that
// leads out), so that the fuzzer reaches journals that name real files;
// the journal's sum is appended unless the input's first byte is odd, so that most inputs get past
// it, as a stranger's journal would. With the first byte's second bit set, a restore finds the
// journal instead of a start.

#include "model/AppError.h"
#include "storage/DataFolder.h"
#include "storage/SaveJournal.h"
#include "storage/VersionHistory.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Snapshot
{
    QByteArray bytes;
    quint64 inode = 0;
    mode_t mode = 0;
    bool operator==(const Snapshot &other) const
    {
        return bytes == other.bytes && inode == other.inode && mode == other.mode;
    }
};

QMap<QString, Snapshot> outside(const QString &top, const QString &data)
{
    QMap<QString, Snapshot> files;
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == data || path.startsWith(data + u'/'))
            continue;
        struct stat info = {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        QFile file(path);
        QByteArray bytes;
        if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        files.insert(path, {bytes, quint64(info.st_ino), info.st_mode});
    }
    return files;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

QByteArray identity(const QString &path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return QByteArray::number(quint64(info.st_dev)) + ' ' + QByteArray::number(quint64(info.st_ino));
}

// A folder with files beside the data folder, below it and up the path, made once.
struct Sandbox
{
    QString top;
    QString data;
    QMap<QString, Snapshot> before;
    QList<QByteArray> identities;

    Sandbox()
    {
        const QByteArray base = QDir::tempPath().toLocal8Bit() + "/vivelta-fuzz-XXXXXX";
        QByteArray name = base;
        check(::mkdtemp(name.data()) != nullptr);
        top = QString::fromLocal8Bit(name);
        data = top + QStringLiteral("/d");
        QDir(top).mkpath(QStringLiteral("sub"));
        write(top + QStringLiteral("/victim.txt"), "precious");
        write(top + QStringLiteral("/.x.vivelta-AAAAAA"), "outside temporary");
        write(top + QStringLiteral("/.tot.cfg.vivelta-AAAAAA"), "outside, named as a data file's temporary");
        write(top + QStringLiteral("/tot.cfg"), "outside data file");
        write(top + QStringLiteral("/sub/.mem1.txt.vivelta-BBBBBB"), "further out");
        write(top + QStringLiteral("/sub/1.csv"), "outside, named as a week's file");
        before = outside(top, data);
    }
    // A run that ends cleanly leaves nothing; one that found a fault leaves the folder to look at.
    ~Sandbox() { QDir(top).removeRecursively(); }

    // The data folder as a save cut short leaves it, made afresh for every input.
    void reset()
    {
        QDir(data).removeRecursively();
        QDir(data).mkpath(QStringLiteral("history/2026-12-01T08-00-00"));
        write(data + QStringLiteral("/tot.cfg"), "old tot");
        write(data + QStringLiteral("/mem1.txt"), "old mem");
        write(data + QStringLiteral("/.tot.cfg.vivelta-AAAAAA"), "new tot");
        write(data + QStringLiteral("/.mem1.txt.vivelta-BBBBBB"), "new mem");
        write(data + QStringLiteral("/history/2026-12-01T08-00-00/tot.cfg"), "kept tot");
        QDir(data).mkpath(QStringLiteral("weeks"));
        write(data + QStringLiteral("/weeks/2026.csv"), "old year");
        write(data + QStringLiteral("/weeks/.2026.csv.vivelta-CCCCCC"), "new year");
        check(QFile::link(top + QStringLiteral("/sub"), data + QStringLiteral("/weeks/2027")));
        identities.clear();
        for (const char *path : {"/d/tot.cfg", "/d/mem1.txt", "/d/.tot.cfg.vivelta-AAAAAA", "/d/.mem1.txt.vivelta-BBBBBB",
                                 "/victim.txt", "/.x.vivelta-AAAAAA", "/.tot.cfg.vivelta-AAAAAA",
                                 "/sub/.mem1.txt.vivelta-BBBBBB", "/d/weeks/2026.csv", "/sub/1.csv"})
            identities.append(identity(top + QString::fromLatin1(path)));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Sandbox sandbox;
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    QByteArray text(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    sandbox.reset();
    for (int i = 0; i < sandbox.identities.size(); ++i)
        text.replace("@" + QByteArray::number(i), sandbox.identities.at(i));
    if (!(mode & 1))
        text += "sha256 " + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() + '\n';
    write(sandbox.data + u'/' + SaveJournal::FileName, text);

    const int folder = ::open(QFile::encodeName(sandbox.data).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(folder >= 0);
    try {
        if (mode & 2) {
            VersionHistory(folder).restore(QStringLiteral("2026-12-01T08-00-00"),
                                           QDateTime(QDate(2026, 12, 14), QTime(20, 30)));
        } else {
            SaveJournal(folder).recover();
            DataFolder(sandbox.data).removeLeftovers();
        }
    } catch (const AppError &) {
    }
    ::close(folder);
    check(outside(sandbox.top, sandbox.data) == sandbox.before);
    return 0;
}
