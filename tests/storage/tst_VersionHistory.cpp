#include "common/FileHelpers.h"
#include "storage/DataFolder.h"
#include "storage/SaveJournal.h"
#include "storage/VersionHistory.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Reason = VersionHistory::Reason;
using Kept = VersionHistory::Kept;
Q_DECLARE_METATYPE(QList<VersionHistory::Kept>)

namespace {

QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The data folder held open, as the program holds it.
class Folder
{
public:
    Folder() : m_fd(::open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY)) {}
    ~Folder() { ::close(m_fd); }
    int fd() const { return m_fd; }
    QString path(const QString &name = QString()) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }
    QStringList entries(const QString &sub = QString()) const
    {
        return QDir(path(sub)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir m_dir;
    int m_fd;
};

ino_t inodeOf(const QString &path)
{
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

// Replaces a data file as every save does: a new file renamed over the old one.
void replaceFile(const Folder &folder, const QString &name, const QByteArray &bytes)
{
    writeFile(folder.path(QStringLiteral(".new")), bytes);
    QVERIFY(::rename(QFile::encodeName(folder.path(QStringLiteral(".new"))).constData(),
                     QFile::encodeName(folder.path(name)).constData()) == 0);
}

// A history as earlier runs left it: each entry "stamp/file", with a reason text or none.
void plantHistory(const Folder &folder, const QList<std::pair<QString, QString>> &versions)
{
    for (const auto &[version, reason] : versions) {
        const QString stamp = version.section(u'/', 0, 0);
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("history/") + stamp));
        writeFile(folder.path(QStringLiteral("history/") + version), "kept " + version.toLatin1());
        if (!reason.isEmpty()) {
            QFile reasons(folder.path(QStringLiteral("history/%1/reasons.txt").arg(stamp)));
            QVERIFY(reasons.open(QIODevice::Append));
            reasons.write(version.section(u'/', 1).toUtf8() + ": " + reason.toUtf8() + '\n');
        }
    }
}

QStringList listing(const VersionHistory &history)
{
    QStringList lines;
    for (const VersionHistory::Stamp &stamp : history.stamps()) {
        QString line = stamp.name;
        for (const VersionHistory::Version &version : stamp.versions) {
            line += u' ' + version.file;
            if (version.reason != Reason::Replaced)
                line += QStringLiteral(" (%1)").arg(VersionHistory::reasonText(version.reason));
        }
        lines.append(line);
    }
    return lines;
}

} // namespace

class TestVersionHistory : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheReplacedVersionUnderItsStamp();
    void twoReplacementsInOneSecond();
    void copiesAcrossDevices();
    void keepsOnlyRegularFiles();
    void listsStampsOldestFirst();
    void keepingRule_data();
    void keepingRule();
    void pruneRemovesWhatTheRuleLetsGo();
    void restorePutsTheVersionBack();
    void restoreKeepsLetterCaseOnDisk();
    void restoreRefusesWhatIsNoFile();
    void restoreOfUnknownStamp();
    void killDuringRestoreLeavesOneWholeVersion();
    void anyNumberOfStampsInOneSecond();
    void orderIsTheSequenceNotTheClock();
    void clockSetWrongNeverPrunesAFreshVersion_data();
    void clockSetWrongNeverPrunesAFreshVersion();
    void stampsOfEarlierVersionsKeepWorking();
    void onlyDataFilesAreListedAndRestored();
    void killDuringRestoreLeavesNoLitterAndNoLostReason();
};

void TestVersionHistory::keepsTheReplacedVersionUnderItsStamp()
{
    Folder folder;
    writeFile(folder.path(QStringLiteral("tot.cfg")), "150");
    writeFile(folder.path(QStringLiteral("mem1.txt")), "Pears\r\n");
    VersionHistory history(folder.fd());
    QCOMPARE(history.begin(at("2026-12-14 20:30")), QStringLiteral("000001-2026-12-14T20-30-00"));
    QVERIFY(history.keep(QStringLiteral("tot.cfg")));
    QVERIFY(history.keep(QStringLiteral("mem1.txt"), Reason::ChangedOutside));
    history.finish();
    const QString stamp = QStringLiteral("history/000001-2026-12-14T20-30-00/");
    QCOMPARE(folder.entries(stamp), (QStringList{"mem1.txt", "reasons.txt", "tot.cfg"}));
    QCOMPARE(fileBytes(folder.path(stamp + QStringLiteral("reasons.txt"))), QByteArray("mem1.txt: changed outside\n"));
    // A link costs no copy; the save that follows replaces the file, so the link keeps the old one.
    QCOMPARE(inodeOf(folder.path(stamp + QStringLiteral("tot.cfg"))), inodeOf(folder.path(QStringLiteral("tot.cfg"))));
    replaceFile(folder, QStringLiteral("tot.cfg"), "180");
    QCOMPARE(fileBytes(folder.path(stamp + QStringLiteral("tot.cfg"))), QByteArray("150"));
    QCOMPARE(fileBytes(folder.path(stamp + QStringLiteral("mem1.txt"))), QByteArray("Pears\r\n"));
}

void TestVersionHistory::twoReplacementsInOneSecond()
{
    Folder folder;
    writeFile(folder.path(QStringLiteral("tot.cfg")), "150");
    VersionHistory history(folder.fd());
    const QDateTime now = at("2026-12-14 20:30");
    for (const char *expected : {"000001-2026-12-14T20-30-00", "000002-2026-12-14T20-30-00", "000003-2026-12-14T20-30-00"}) {
        QCOMPARE(history.begin(now), QString::fromLatin1(expected));
        QVERIFY(history.keep(QStringLiteral("tot.cfg")));
        history.finish();
    }
    QCOMPARE(listing(history), (QStringList{"000001-2026-12-14T20-30-00 tot.cfg", "000002-2026-12-14T20-30-00 tot.cfg",
                                            "000003-2026-12-14T20-30-00 tot.cfg"}));
}

// A data file that is a link to a file on another device cannot be hard-linked: it is copied.
void TestVersionHistory::copiesAcrossDevices()
{
    Folder folder;
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/vivelta-history-XXXXXX"));
    if (!elsewhere.isValid())
        QSKIP("no /dev/shm here");
    struct stat here = {};
    struct stat there = {};
    ::stat(QFile::encodeName(folder.path()).constData(), &here);
    ::stat(QFile::encodeName(elsewhere.path()).constData(), &there);
    if (here.st_dev == there.st_dev)
        QSKIP("/dev/shm is on the same device as the temporary folder");
    writeFile(elsewhere.filePath(QStringLiteral("tot.cfg")), "150");
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("tot.cfg")), folder.path(QStringLiteral("tot.cfg"))));
    VersionHistory history(folder.fd());
    history.begin(at("2026-12-14 20:30"));
    QVERIFY(history.keep(QStringLiteral("tot.cfg")));
    history.finish();
    const QString kept = folder.path(QStringLiteral("history/000001-2026-12-14T20-30-00/tot.cfg"));
    QVERIFY(!QFileInfo(kept).isSymLink());
    QCOMPARE(fileBytes(kept), QByteArray("150"));
    QCOMPARE(folder.entries(QStringLiteral("history/000001-2026-12-14T20-30-00")), QStringList{"tot.cfg"});
}

void TestVersionHistory::keepsOnlyRegularFiles()
{
    Folder folder;
    QVERIFY(::mkfifo(QFile::encodeName(folder.path(QStringLiteral("mem1.txt"))).constData(), 0644) == 0);
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("mem2.txt")));
    VersionHistory history(folder.fd());
    history.begin(at("2026-12-14 20:30"));
    QVERIFY(!history.keep(QStringLiteral("mem1.txt")));
    QVERIFY(!history.keep(QStringLiteral("mem2.txt")));
    QVERIFY(!history.keep(QStringLiteral("tot.cfg")));
    history.finish();
    // A stamp that kept nothing is not left to puzzle the user.
    QCOMPARE(folder.entries(QStringLiteral("history")), QStringList());
}

void TestVersionHistory::listsStampsOldestFirst()
{
    Folder folder;
    plantHistory(folder, {{"2026-12-14T20-30-00/tot.cfg", ""},
                          {"2026-12-01T08-00-00/mem1.txt", "rejected"},
                          {"2026-12-01T08-00-00/cfig.vtz", ""},
                          {"2026-12-01T08-00-00-01/tot.cfg", "changed outside"},
                          {"notes/tot.cfg", ""}});
    writeFile(folder.path(QStringLiteral("history/2026-12-14T20-30-00/.tot.cfg.vivelta-Ab12Cd")), "half");
    VersionHistory history(folder.fd());
    QCOMPARE(listing(history), (QStringList{"2026-12-01T08-00-00 cfig.vtz mem1.txt (rejected)",
                                            "2026-12-01T08-00-00-01 tot.cfg (changed outside)",
                                            "2026-12-14T20-30-00 tot.cfg"}));
}

void TestVersionHistory::keepingRule_data()
{
    QTest::addColumn<QList<Kept>>("versions");
    QTest::addColumn<QString>("kept"); // k for a version kept, d for one let go, oldest first
    const QString tot = QStringLiteral("tot.cfg");
    const QString mem = QStringLiteral("mem1.txt");
    // Now is Monday 2026-12-14 12:00.
    QTest::newRow("last 30 days all kept")
        << QList<Kept>{{at("2026-11-20 09:00"), tot}, {at("2026-11-20 09:01"), tot}, {at("2026-12-14 11:00"), tot}}
        << "kkk";
    QTest::newRow("thirty days back is recent, the week before it weekly")
        << QList<Kept>{{at("2026-11-10 12:00"), tot}, {at("2026-11-12 12:00"), tot}, {at("2026-11-14 12:00"), tot},
                       {at("2026-12-10 12:00"), tot}}
        << "ddkk";
    QTest::newRow("older: the newest of each week")
        << QList<Kept>{{at("2026-10-05 10:00"), tot}, {at("2026-10-07 10:00"), tot}, {at("2026-10-11 23:59"), tot},
                       {at("2026-10-12 00:00"), tot}, {at("2026-12-10 12:00"), tot}}
        << "ddkkk";
    QTest::newRow("weeks counted for each file")
        << QList<Kept>{{at("2026-10-05 10:00"), tot}, {at("2026-10-07 10:00"), mem}, {at("2026-12-10 12:00"), tot},
                       {at("2026-12-10 12:00"), mem}}
        << "kkkk";
    QTest::newRow("beyond a year let go")
        << QList<Kept>{{at("2025-12-01 10:00"), tot}, {at("2025-12-20 10:00"), tot}, {at("2026-12-10 12:00"), tot}}
        << "dkk";
    QTest::newRow("the newest of a file however old")
        << QList<Kept>{{at("2020-01-01 10:00"), mem}, {at("2020-01-02 10:00"), tot}, {at("2026-12-10 12:00"), tot}}
        << "kdk";
    QTest::newRow("changed outside kept until a newer one")
        << QList<Kept>{{at("2024-03-01 10:00"), tot, Reason::ChangedOutside}, {at("2026-12-10 12:00"), tot}}
        << "kk";
    QTest::newRow("a newer change outside frees the older")
        << QList<Kept>{{at("2024-03-01 10:00"), tot, Reason::ChangedOutside},
                       {at("2024-03-02 10:00"), tot, Reason::ChangedOutside}, {at("2026-12-10 12:00"), tot}}
        << "dkk";
    QTest::newRow("rejected kept until a newer rejection of the same file")
        << QList<Kept>{{at("2024-03-01 10:00"), tot, Reason::Rejected}, {at("2024-03-02 10:00"), mem, Reason::Rejected},
                       {at("2024-03-03 10:00"), tot, Reason::ChangedOutside}, {at("2026-12-10 12:00"), tot},
                       {at("2026-12-10 12:00"), mem}}
        << "kkkkk";
    QTest::newRow("dropped rows protected too, a restore not")
        << QList<Kept>{{at("2024-03-01 10:00"), tot, Reason::DroppedRows},
                       {at("2024-03-02 10:00"), tot, Reason::BeforeRestore}, {at("2026-12-10 12:00"), tot}}
        << "kdk";
    QTest::newRow("not saved and a damaged journal protected too")
        << QList<Kept>{{at("2024-03-01 10:00"), tot, Reason::NotSaved},
                       {at("2024-03-02 10:00"), QStringLiteral(".vivelta-journal"), Reason::DamagedJournal},
                       {at("2024-03-03 10:00"), tot}, {at("2026-12-10 12:00"), tot}}
        << "kkdk";
    // Listed in the order they were made: the clock went back to 1970 for one save, then was put
    // right. That save was made after the one before it, minutes ago.
    QTest::newRow("a clock set back for a while")
        << QList<Kept>{{at("2026-12-14 10:00"), tot}, {at("1970-01-01 00:00"), tot}, {at("2026-12-14 11:00"), tot}}
        << "kkk";
}

void TestVersionHistory::keepingRule()
{
    QFETCH(QList<Kept>, versions);
    QFETCH(QString, kept);
    QString actual;
    for (const bool keep : VersionHistory::toKeep(versions, at("2026-12-14 12:00")))
        actual += keep ? u'k' : u'd';
    QCOMPARE(actual, kept);
}

void TestVersionHistory::pruneRemovesWhatTheRuleLetsGo()
{
    Folder folder;
    plantHistory(folder, {{"2025-06-01T10-00-00/tot.cfg", ""},
                          {"2025-06-01T10-00-00/mem1.txt", "changed outside"},
                          {"2026-10-05T10-00-00/tot.cfg", ""},
                          {"2026-10-07T10-00-00/tot.cfg", ""},
                          {"2026-12-10T12-00-00/tot.cfg", ""},
                          {"2026-12-10T12-00-00/mem1.txt", ""}});
    // The newest versions of each file stay whatever the clock says: ten newer ones of each let the
    // clock's rule decide for those above.
    QStringList recent;
    for (int n = 1; n <= VersionHistory::KeptWhateverTheClock; ++n) {
        const QString stamp = QStringLiteral("%1-2026-12-13T10-%2-00").arg(n, 6, 10, QLatin1Char('0')).arg(n, 2, 10, QLatin1Char('0'));
        plantHistory(folder, {{stamp + "/tot.cfg", ""}, {stamp + "/mem1.txt", ""}});
        recent << stamp;
    }
    VersionHistory history(folder.fd());
    history.prune(at("2026-12-14 12:00"));
    QStringList listed{"2025-06-01T10-00-00 mem1.txt (changed outside)", "2026-10-07T10-00-00 tot.cfg",
                       "2026-12-10T12-00-00 mem1.txt tot.cfg"};
    for (const QString &stamp : recent)
        listed << stamp + " mem1.txt tot.cfg";
    QCOMPARE(listing(history), listed);
    QCOMPARE(folder.entries(QStringLiteral("history")),
             (recent + QStringList{"2025-06-01T10-00-00", "2026-10-07T10-00-00", "2026-12-10T12-00-00"}));
}

void TestVersionHistory::restorePutsTheVersionBack()
{
    Folder folder;
    plantHistory(folder, {{"2026-12-10T12-00-00/tot.cfg", ""}, {"2026-12-10T12-00-00/mem1.txt", "rejected"}});
    writeFile(folder.path(QStringLiteral("tot.cfg")), "180");
    writeFile(folder.path(QStringLiteral("cfig.vtz")), "000030\r\n");
    VersionHistory history(folder.fd());
    QCOMPARE(history.restore(QStringLiteral("2026-12-10T12-00-00"), at("2026-12-14 20:30")),
             QStringLiteral("000001-2026-12-14T20-30-00"));
    QCOMPARE(fileBytes(folder.path(QStringLiteral("tot.cfg"))), QByteArray("kept 2026-12-10T12-00-00/tot.cfg"));
    QCOMPARE(fileBytes(folder.path(QStringLiteral("mem1.txt"))), QByteArray("kept 2026-12-10T12-00-00/mem1.txt"));
    QCOMPARE(fileBytes(folder.path(QStringLiteral("cfig.vtz"))), QByteArray("000030\r\n"));
    // What the restore replaced is kept; mem1.txt was not there, so there is nothing to keep of it.
    QCOMPARE(listing(history), (QStringList{"2026-12-10T12-00-00 mem1.txt (rejected) tot.cfg",
                                            "000001-2026-12-14T20-30-00 tot.cfg (before a restore)"}));
    QCOMPARE(fileBytes(folder.path(QStringLiteral("history/000001-2026-12-14T20-30-00/tot.cfg"))), QByteArray("180"));
    QCOMPARE(folder.entries(), (QStringList{"cfig.vtz", "history", "mem1.txt", "tot.cfg"}));
    // A copy: a later change to the file in place leaves the kept version as it is.
    QVERIFY(inodeOf(folder.path(QStringLiteral("tot.cfg")))
            != inodeOf(folder.path(QStringLiteral("history/2026-12-10T12-00-00/tot.cfg"))));
}

void TestVersionHistory::restoreKeepsLetterCaseOnDisk()
{
    Folder folder;
    plantHistory(folder, {{"2026-12-10T12-00-00/Hfood.txt", ""}});
    writeFile(folder.path(QStringLiteral("hfood.txt")), "101\r\n");
    VersionHistory history(folder.fd());
    history.restore(QStringLiteral("2026-12-10T12-00-00"), at("2026-12-14 20:30"));
    QCOMPARE(folder.entries(), (QStringList{"hfood.txt", "history"}));
    QCOMPARE(fileBytes(folder.path(QStringLiteral("hfood.txt"))), QByteArray("kept 2026-12-10T12-00-00/Hfood.txt"));
}

void TestVersionHistory::restoreRefusesWhatIsNoFile()
{
    Folder folder;
    plantHistory(folder, {{"2026-12-10T12-00-00/tot.cfg", ""}, {"2026-12-10T12-00-00/mem1.txt", ""}});
    writeFile(folder.path(QStringLiteral("tot.cfg")), "180");
    writeFile(folder.path(QStringLiteral("elsewhere.txt")), "Pears\r\n");
    QVERIFY(QFile::link(QStringLiteral("elsewhere.txt"), folder.path(QStringLiteral("mem1.txt"))));
    VersionHistory history(folder.fd());
    QCOMPARE(errorOf([&] { history.restore(QStringLiteral("2026-12-10T12-00-00"), at("2026-12-14 20:30")); }),
             QStringLiteral("Cannot create file mem1.txt"));
    QCOMPARE(fileBytes(folder.path(QStringLiteral("tot.cfg"))), QByteArray("180"));
    QVERIFY(QFileInfo(folder.path(QStringLiteral("mem1.txt"))).isSymLink());
    QCOMPARE(folder.entries(QStringLiteral("history")), QStringList{"2026-12-10T12-00-00"});
}

void TestVersionHistory::restoreOfUnknownStamp()
{
    Folder folder;
    plantHistory(folder, {{"2026-12-10T12-00-00/tot.cfg", ""}});
    VersionHistory history(folder.fd());
    for (const char *stamp : {"2026-12-10T12-00-01", "../history/2026-12-10T12-00-00", "", "2026-12-10"})
        QCOMPARE(errorOf([&] { history.restore(QString::fromLatin1(stamp), at("2026-12-14 20:30")); }),
                 QStringLiteral("No version %1 is kept").arg(QString::fromLatin1(stamp)));
}

void TestVersionHistory::killDuringRestoreLeavesOneWholeVersion()
{
    // A process restoring two stamps in turn, killed at random moments: after the next start's
    // recovery the two files are both of one stamp, never one of each.
    Folder folder;
    const QByteArray a(20000, 'a');
    const QByteArray b(30000, 'b');
    for (const char *stamp : {"2026-12-01T08-00-00", "2026-12-02T08-00-00"}) {
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("history/") + stamp));
        for (const char *file : {"/tot.cfg", "/mem1.txt"})
            writeFile(folder.path(QStringLiteral("history/") + stamp + file), stamp[9] == '1' ? a : b);
    }
    writeFile(folder.path(QStringLiteral("tot.cfg")), a);
    writeFile(folder.path(QStringLiteral("mem1.txt")), a);
    QRandomGenerator random(11);
    QDateTime now = at("2026-12-14 20:30");
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            VersionHistory history(folder.fd());
            for (int i = 0;; ++i) {
                history.restore(QString::fromLatin1(i % 2 ? "2026-12-01T08-00-00" : "2026-12-02T08-00-00"),
                                now.addSecs(i));
            }
        }
        ::usleep(useconds_t(random.bounded(500, 20000)));
        ::kill(child, SIGKILL);
        QCOMPARE(waitpid(child, nullptr, 0), child);
        SaveJournal(folder.fd()).recover();
        const QByteArray total = fileBytes(folder.path(QStringLiteral("tot.cfg")));
        QVERIFY2(total == a || total == b, qPrintable(QStringLiteral("torn tot.cfg of %1 bytes").arg(total.size())));
        QCOMPARE(fileBytes(folder.path(QStringLiteral("mem1.txt"))), total);
        // Each round's restores get later stamps than the last round's.
        now = now.addDays(1);
    }
}

namespace {

// A save of tot.cfg at the time given: its version before is kept, then it is replaced.
QString saveAt(const Folder &folder, VersionHistory &history, const QDateTime &when, const QByteArray &bytes)
{
    const QString stamp = history.begin(when);
    history.keep(QStringLiteral("tot.cfg"));
    history.finish();
    replaceFile(folder, QStringLiteral("tot.cfg"), bytes);
    return stamp;
}

QStringList stampNames(const VersionHistory &history)
{
    QStringList names;
    for (const VersionHistory::Stamp &stamp : history.stamps())
        names << stamp.name;
    return names;
}

} // namespace

void TestVersionHistory::anyNumberOfStampsInOneSecond()
{
    Folder folder;
    writeFile(folder.path(QStringLiteral("tot.cfg")), "0");
    VersionHistory history(folder.fd());
    const QDateTime now = at("2026-12-14 20:30");
    for (int n = 1; n <= 150; ++n)
        QCOMPARE(saveAt(folder, history, now, QByteArray::number(n)),
                 QStringLiteral("%1-2026-12-14T20-30-00").arg(n, 6, 10, QLatin1Char('0')));
    const QStringList names = stampNames(history);
    QCOMPARE(names.size(), 150);
    QCOMPARE(names.first(), QStringLiteral("000001-2026-12-14T20-30-00"));
    QCOMPARE(names.last(), QStringLiteral("000150-2026-12-14T20-30-00"));
    QCOMPARE(fileBytes(folder.path(QStringLiteral("history/000150-2026-12-14T20-30-00/tot.cfg"))), QByteArray("149"));
}

// A stamp made while the clock was set to the future is not the newest once the clock is right.
void TestVersionHistory::orderIsTheSequenceNotTheClock()
{
    Folder folder;
    writeFile(folder.path(QStringLiteral("tot.cfg")), "0");
    VersionHistory history(folder.fd());
    saveAt(folder, history, at("2099-01-01 00:00"), "1");
    saveAt(folder, history, at("2026-12-15 09:00"), "2");
    QCOMPARE(stampNames(history),
             (QStringList{"000001-2099-01-01T00-00-00", "000002-2026-12-15T09-00-00"}));
    QCOMPARE(fileBytes(folder.path(QStringLiteral("history/000002-2026-12-15T09-00-00/tot.cfg"))), QByteArray("1"));
}

void TestVersionHistory::clockSetWrongNeverPrunesAFreshVersion_data()
{
    QTest::addColumn<QList<QDateTime>>("saves");
    QTest::addColumn<QDateTime>("now");
    QTest::newRow("set back to 1970 and put right")
        << QList<QDateTime>{at("2026-12-14 10:00"), at("1970-01-01 00:00"), at("2026-12-14 10:05")}
        << at("2026-12-14 10:05");
    QTest::newRow("set back to 1970 and still wrong")
        << QList<QDateTime>{at("2026-12-14 10:00"), at("1970-01-01 00:00"), at("1970-01-01 00:05")}
        << at("1970-01-01 00:05");
    QTest::newRow("set forward to 2099")
        << QList<QDateTime>{at("2026-12-14 10:00"), at("2026-12-14 10:05"), at("2099-01-01 00:00")}
        << at("2099-01-01 00:00");
}

void TestVersionHistory::clockSetWrongNeverPrunesAFreshVersion()
{
    QFETCH(QList<QDateTime>, saves);
    QFETCH(QDateTime, now);
    Folder folder;
    writeFile(folder.path(QStringLiteral("tot.cfg")), "0");
    VersionHistory history(folder.fd());
    for (qsizetype i = 0; i < saves.size(); ++i)
        saveAt(folder, history, saves[i], QByteArray::number(i + 1));
    history.prune(now);
    QStringList kept;
    for (const VersionHistory::Stamp &stamp : history.stamps())
        kept << QString::fromLatin1(fileBytes(folder.path("history/" + stamp.name + "/tot.cfg")));
    QCOMPARE(kept, (QStringList{"0", "1", "2"}));
}

// Stamps that earlier versions of the program wrote are listed, kept by the same rule and put back.
void TestVersionHistory::stampsOfEarlierVersionsKeepWorking()
{
    Folder folder;
    plantHistory(folder, {{"2026-12-14T20-30-12-99/tot.cfg", ""},
                          {"2026-12-14T20-30-12/tot.cfg", "rejected"},
                          {"2026-12-14T20-30-12-01/mem1.txt", ""}});
    writeFile(folder.path(QStringLiteral("tot.cfg")), "150");
    VersionHistory history(folder.fd());
    QCOMPARE(history.restore(QStringLiteral("2026-12-14T20-30-12-99"), at("2026-12-15 08:00")),
             QStringLiteral("000001-2026-12-15T08-00-00"));
    QCOMPARE(fileBytes(folder.path(QStringLiteral("tot.cfg"))), QByteArray("kept 2026-12-14T20-30-12-99/tot.cfg"));
    history.prune(at("2026-12-15 08:00"));
    QCOMPARE(listing(history), (QStringList{"2026-12-14T20-30-12 tot.cfg (rejected)", "2026-12-14T20-30-12-01 mem1.txt",
                                            "2026-12-14T20-30-12-99 tot.cfg",
                                            "000001-2026-12-15T08-00-00 tot.cfg (before a restore)"}));
}

// The history is the folder's: anyone who may write the folder may put things into it. Only the
// data files' names are kept, listed and put back; a damaged journal is listed, never put back.
void TestVersionHistory::onlyDataFilesAreListedAndRestored()
{
    Folder folder;
    plantHistory(folder, {{"2026-12-10T12-00-00/tot.cfg", ""}, {"2026-12-10T12-00-00/notes.txt", ""},
                          {"2026-12-10T12-00-00/.vivelta-journal", ""}, {"2026-12-11T12-00-00/.bashrc", ""}});
    writeFile(folder.path(QStringLiteral("elsewhere")), "secret");
    QVERIFY(QFile::link(folder.path(QStringLiteral("elsewhere")),
                        folder.path(QStringLiteral("history/2026-12-10T12-00-00/mem1.txt"))));
    VersionHistory history(folder.fd());
    QCOMPARE(listing(history), (QStringList{"2026-12-10T12-00-00 .vivelta-journal (damaged journal) tot.cfg",
                                            "2026-12-11T12-00-00"}));
    QCOMPARE(errorOf([&] { history.restore(QStringLiteral("2026-12-11T12-00-00"), at("2026-12-14 20:30")); }),
             QStringLiteral("No version 2026-12-11T12-00-00 is kept"));
    history.restore(QStringLiteral("2026-12-10T12-00-00"), at("2026-12-14 20:30"));
    QCOMPARE(folder.entries(), (QStringList{"elsewhere", "history", "tot.cfg"}));
    QCOMPARE(fileBytes(folder.path(QStringLiteral("tot.cfg"))), QByteArray("kept 2026-12-10T12-00-00/tot.cfg"));
}

// Restores killed at random moments: after the next start's clean-up no temporary is left
// anywhere, and every stamp a restore made lists its files with their reason.
void TestVersionHistory::killDuringRestoreLeavesNoLitterAndNoLostReason()
{
    Folder folder;
    for (const char *stamp : {"2026-12-01T08-00-00", "2026-12-02T08-00-00"}) {
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("history/") + stamp));
        for (const char *file : {"/tot.cfg", "/mem1.txt", "/cfig.vtz"})
            writeFile(folder.path(QStringLiteral("history/") + stamp + file), stamp);
    }
    for (const char *file : {"tot.cfg", "mem1.txt", "cfig.vtz"})
        writeFile(folder.path(QString::fromLatin1(file)), "now");
    QRandomGenerator random(23);
    QDateTime now = at("2026-12-14 20:30");
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            VersionHistory history(folder.fd());
            for (int i = 0;; ++i)
                history.restore(QString::fromLatin1(i % 2 ? "2026-12-01T08-00-00" : "2026-12-02T08-00-00"), now);
        }
        ::usleep(useconds_t(random.bounded(500, 20000)));
        ::kill(child, SIGKILL);
        QCOMPARE(waitpid(child, nullptr, 0), child);
        // As the next start does.
        SaveJournal(folder.fd()).recover();
        DataFolder(folder.path()).removeLeftovers();
        QDirIterator it(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(!path.contains(QLatin1String(".vivelta-")), qPrintable(QStringLiteral("left: %1").arg(path)));
        }
        for (const VersionHistory::Stamp &stamp : VersionHistory(folder.fd()).stamps()) {
            if (VersionHistory::sequenceOf(stamp.name) == 0)
                continue;
            for (const VersionHistory::Version &version : stamp.versions)
                QVERIFY2(version.reason == Reason::BeforeRestore,
                         qPrintable(QStringLiteral("%1/%2 lost its reason").arg(stamp.name, version.file)));
        }
        now = now.addDays(1);
    }
}

QTEST_GUILESS_MAIN(TestVersionHistory)
#include "tst_VersionHistory.moc"
