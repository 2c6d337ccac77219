#include "common/FileHelpers.h"
#include "common/PlantedJournal.h"
#include "storage/DataFolder.h"
#include "storage/DataFiles.h"
#include "storage/SaveJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Recovery = SaveJournal::Recovery;
Q_DECLARE_METATYPE(SaveJournal::Recovery)

namespace {

// A save of every data file, the week archive included. mem1.txt may be new, the others always
// replace a file.
const QStringList Targets = DataFiles::all();
// The steps that keep a second name of each old file before the journal is written.
const int Prepared = int(Targets.size());

QByteArray oldBytes(const QString &target)
{
    return "old " + target.toLatin1();
}

QByteArray newBytes(const QString &target)
{
    return "new " + target.toLatin1() + "\r\n";
}

QString temporaryOf(const QString &target)
{
    return u'.' + target + QStringLiteral(".vivelta-T0000") + QString::number(Targets.indexOf(target));
}

QStringList sorted(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

QStringList entries(const QString &path)
{
    return sorted(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// The folder before the save: the old files (mem1.txt only when existing), and the new ones
// written under their temporary names, as the caller of commit() leaves them.
void plant(const QString &path, bool mem1Exists)
{
    for (const QString &target : Targets) {
        if (target != QLatin1String("mem1.txt") || mem1Exists)
            writeFile(path + u'/' + target, oldBytes(target));
        writeFile(path + u'/' + temporaryOf(target), newBytes(target));
    }
}

QList<SaveJournal::Rename> theSave()
{
    QList<SaveJournal::Rename> renames;
    for (const QString &target : Targets)
        renames.append({temporaryOf(target), target});
    return renames;
}

int commitKilledAt(const QString &path, int killAt)
{
    return runKilledAt(path, killAt, [](SaveJournal &journal) { journal.commit(theSave()); });
}

Recovery recoverIn(const QString &path)
{
    const int dirFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    const Recovery result = SaveJournal(dirFd).recover();
    ::close(dirFd);
    return result;
}

// What a start does before it reads: finish or undo the save, then clear leftover temporaries.
Recovery startIn(const QString &path)
{
    const Recovery result = recoverIn(path);
    DataFolder(path).removeLeftovers();
    return result;
}

enum class Outcome { AllOld, AllNew, Mixed };

Outcome outcomeIn(const QString &path, bool mem1Existed)
{
    int olds = 0;
    int news = 0;
    for (const QString &target : Targets) {
        const QString file = path + u'/' + target;
        const bool isOld = mem1Existed || target != QLatin1String("mem1.txt") ? fileBytes(file) == oldBytes(target)
                                                                             : !QFile::exists(file);
        olds += isOld ? 1 : 0;
        news += fileBytes(file) == newBytes(target) ? 1 : 0;
    }
    return olds == Targets.size() ? Outcome::AllOld : news == Targets.size() ? Outcome::AllNew : Outcome::Mixed;
}

QStringList dataNames(bool mem1Present)
{
    QStringList names = Targets;
    if (!mem1Present)
        names.removeOne(QStringLiteral("mem1.txt"));
    return sorted(names);
}

} // namespace

class TestSaveJournal : public QObject
{
    Q_OBJECT

private slots:
    void commitReplacesEveryFile_data();
    void commitReplacesEveryFile();
    void killAtEveryStepLeavesAllOldOrAllNew_data();
    void killAtEveryStepLeavesAllOldOrAllNew();
    void killDuringRecoveryStillEndsWhole();
    void outcomeForetellsTheRecovery_data();
    void outcomeForetellsTheRecovery();
    void outcomeOfAnEarlierVersionsUndoIsUnknown();
    void damagedJournalIsDiscarded_data();
    void damagedJournalIsDiscarded();
    void missingTemporaryRollsBack_data();
    void missingTemporaryRollsBack();
    void failedRenameUndoesTheDoneOnes();
    void targetThatCannotBeKeptStopsBeforeAnyRename();
    void noJournalIsNothingToDo();
    void plantedJournalChangesNothingOutside_data();
    void plantedJournalChangesNothingOutside();
    void rollBackTouchesOnlyTheRecordedFiles_data();
    void rollBackTouchesOnlyTheRecordedFiles();
    void journalOfAnEarlierVersionIsFinished();
    void archiveFilesAndARemovalAtEveryStep();
    void archivePathsNeverLeadOutside();
};

void TestSaveJournal::commitReplacesEveryFile_data()
{
    QTest::addColumn<bool>("mem1Exists");
    QTest::newRow("all replaced") << true;
    QTest::newRow("one created") << false;
}

void TestSaveJournal::commitReplacesEveryFile()
{
    QFETCH(bool, mem1Exists);
    QTemporaryDir dir;
    plant(dir.path(), mem1Exists);
    QCOMPARE(commitKilledAt(dir.path(), 0), 0);
    QCOMPARE(outcomeIn(dir.path(), mem1Exists), Outcome::AllNew);
    // Nothing of the journal or of the old files' second names is left.
    QCOMPARE(entries(dir.path()), dataNames(true));
}

void TestSaveJournal::killAtEveryStepLeavesAllOldOrAllNew_data()
{
    QTest::addColumn<bool>("mem1Exists");
    QTest::newRow("all replaced") << true;
    QTest::newRow("one created") << false;
}

void TestSaveJournal::killAtEveryStepLeavesAllOldOrAllNew()
{
    QFETCH(bool, mem1Exists);
    QList<Outcome> outcomes;
    for (int killAt = 1;; ++killAt) {
        QTemporaryDir dir;
        plant(dir.path(), mem1Exists);
        const int exitCode = commitKilledAt(dir.path(), killAt);
        QVERIFY(exitCode == Killed || exitCode == 0);
        startIn(dir.path());
        const Outcome outcome = outcomeIn(dir.path(), mem1Exists);
        QVERIFY2(outcome != Outcome::Mixed, qPrintable(QStringLiteral("killed at step %1").arg(killAt)));
        QCOMPARE(entries(dir.path()), dataNames(mem1Exists || outcome == Outcome::AllNew));
        outcomes.append(outcome);
        if (exitCode == 0)
            break;
    }
    // The files prepared, the journal put in place and synced, a rename each, a sync, the journal
    // and the old files' second names removed, and the run that is not killed: a kill before the
    // journal is in place keeps the old files, any later one gives the new.
    const int files = int(Targets.size());
    QCOMPARE(files, 9);
    const int secondNames = mem1Exists ? files : files - 1;
    QCOMPARE(outcomes.size(), files + 2 + files + 1 + 1 + secondNames + 1);
    QCOMPARE(outcomes.indexOf(Outcome::AllNew), files);
    QCOMPARE(outcomes.lastIndexOf(Outcome::AllOld), files - 1);
}

// A start killed while it finishes or undoes a save leaves the journal; the next start ends it.
void TestSaveJournal::killDuringRecoveryStillEndsWhole()
{
    // Killed after the first rename: a recovery finishes the save. With a new file lost as well,
    // a recovery undoes it. Both are killed at each of their own steps in turn.
    for (const bool lose : {false, true}) {
        for (int killAt = 1;; ++killAt) {
            QTemporaryDir dir;
            plant(dir.path(), true);
            QCOMPARE(commitKilledAt(dir.path(), Prepared + 2 + 1), Killed);
            if (lose)
                QVERIFY(QFile::remove(dir.filePath(temporaryOf(QStringLiteral("mem1.txt")))));
            const int exitCode = runKilledAt(dir.path(), killAt, [](SaveJournal &journal) { journal.recover(); });
            QVERIFY(exitCode == Killed || exitCode == 0);
            startIn(dir.path());
            QCOMPARE(outcomeIn(dir.path(), true), lose ? Outcome::AllOld : Outcome::AllNew);
            QCOMPARE(entries(dir.path()), dataNames(true));
            if (exitCode == 0)
                break;
        }
    }
}

void TestSaveJournal::outcomeForetellsTheRecovery_data()
{
    QTest::addColumn<bool>("lose"); // a new file is lost after the kill, so the save is undone
    QTest::newRow("finished") << false;
    QTest::newRow("undone") << true;
}

// A reader that may not write the folder reads each file where outcome() says it stands: at every
// kill point, that is what the recovery leaves there, and looking changes nothing.
void TestSaveJournal::outcomeForetellsTheRecovery()
{
    QFETCH(bool, lose);
    const QByteArray none = "(none)";
    for (int killAt = 1;; ++killAt) {
        QTemporaryDir dir;
        plant(dir.path(), false);
        const int exitCode = commitKilledAt(dir.path(), killAt);
        QVERIFY(exitCode == Killed || exitCode == 0);
        if (lose)
            QFile::remove(dir.filePath(temporaryOf(QStringLiteral("weeks.csv"))));
        const auto before = filesOutside(dir.path(), dir.filePath("none"));
        const int dirFd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        const SaveJournal::Outcome outcome = SaveJournal(dirFd).outcome();
        ::close(dirFd);
        QVERIFY(outcome.known);
        QMap<QString, QByteArray> foretold;
        for (const QString &target : Targets)
            foretold[target] = QFile::exists(dir.filePath(target)) ? fileBytes(dir.filePath(target)) : none;
        for (const SaveJournal::Source &source : outcome.sources) {
            QVERIFY(Targets.contains(source.target));
            foretold[source.target] = source.entry.isEmpty() ? none : fileBytes(dir.filePath(source.entry));
        }
        QCOMPARE(filesOutside(dir.path(), dir.filePath("none")), before);
        recoverIn(dir.path());
        QMap<QString, QByteArray> left;
        for (const QString &target : Targets)
            left[target] = QFile::exists(dir.filePath(target)) ? fileBytes(dir.filePath(target)) : none;
        QVERIFY2(left == foretold, qPrintable(QStringLiteral("killed at step %1").arg(killAt)));
        if (exitCode == 0)
            break;
    }
}

// An earlier version's journal names old files without their identity: a save it left to undo
// is not undone, and what the files will hold cannot be told.
void TestSaveJournal::outcomeOfAnEarlierVersionsUndoIsUnknown()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("tot.cfg"), "new tot");
    writeFile(dir.filePath(".tot.cfg.vivelta-OOOOOO"), "old tot");
    writeFile(dir.filePath(SaveJournal::FileName),
              plantedJournal(dir.path(), "vivelta journal 1",
                             {"@tot.cfg .tot.cfg.vivelta-AAAAAA tot.cfg .tot.cfg.vivelta-OOOOOO",
                              "0 0 .cfig.vtz.vivelta-CCCCCC cfig.vtz -"}));
    const int dirFd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(!SaveJournal(dirFd).outcome().known);
    ::close(dirFd);
}

void TestSaveJournal::damagedJournalIsDiscarded_data()
{
    QTest::addColumn<int>("keep");  // bytes kept of the journal, -1 for all
    QTest::addColumn<int>("flip");  // the byte changed, -1 for none
    QTest::addColumn<QByteArray>("replacement"); // planted instead, when not empty
    QTest::newRow("cut in the middle") << 60 << -1 << QByteArray();
    QTest::newRow("cut before its sum") << -2 << -1 << QByteArray();
    QTest::newRow("one byte changed") << -1 << 30 << QByteArray();
    QTest::newRow("empty") << 0 << -1 << QByteArray();
    QTest::newRow("someone else's") << -1 << -1 << QByteArray("vivelta journal 1\nsha256 0\n");
}

void TestSaveJournal::damagedJournalIsDiscarded()
{
    QFETCH(int, keep);
    QFETCH(int, flip);
    QFETCH(QByteArray, replacement);
    QTemporaryDir dir;
    plant(dir.path(), true);
    // Killed once the journal is durable, before any rename.
    QCOMPARE(commitKilledAt(dir.path(), Prepared + 2), Killed);
    const QString journal = dir.filePath(SaveJournal::FileName);
    QByteArray text = fileBytes(journal);
    QVERIFY(text.startsWith("vivelta journal 2\n"));
    if (keep == -2)
        keep = int(text.indexOf("sha256"));
    if (keep >= 0)
        text.truncate(keep);
    if (flip >= 0)
        text[flip] = text[flip] ^ 1;
    if (!replacement.isEmpty())
        text = replacement;
    writeFile(journal, text);

    QCOMPARE(startIn(dir.path()), Recovery::Discarded);
    QCOMPARE(outcomeIn(dir.path(), true), Outcome::AllOld);
    // Kept in the history for the user to look at, and told once in the folder's note.
    QCOMPARE(entries(dir.path()), sorted(dataNames(true) << ".vivelta-note" << "history"));
    const QStringList stamps = entries(dir.filePath(QStringLiteral("history")));
    QCOMPARE(stamps.size(), 1);
    QCOMPARE(fileBytes(dir.filePath("history/" + stamps.at(0) + "/.vivelta-journal")), text);
    QCOMPARE(fileBytes(dir.filePath(".vivelta-note")),
             "A save journal (.vivelta-journal) that was damaged or not written by Vivelta was found; no file was "
             "changed by it. It is kept in history/" + stamps.at(0).toUtf8() + ".\n");
}

void TestSaveJournal::missingTemporaryRollsBack_data()
{
    QTest::addColumn<int>("renamed");
    QTest::addColumn<bool>("mem1Exists");
    QTest::newRow("before any rename") << 0 << true;
    QTest::newRow("after one rename") << 1 << true;
    QTest::newRow("after two renames") << 2 << true;
    QTest::newRow("after two renames, created file") << 2 << false;
}

// A journal naming a temporary that is gone cannot be finished: the renames done are undone.
void TestSaveJournal::missingTemporaryRollsBack()
{
    QFETCH(int, renamed);
    QFETCH(bool, mem1Exists);
    QTemporaryDir dir;
    plant(dir.path(), mem1Exists);
    QCOMPARE(commitKilledAt(dir.path(), Prepared + 2 + renamed), Killed);
    QVERIFY(QFile::remove(dir.filePath(temporaryOf(QStringLiteral("mem1.txt")))));
    QCOMPARE(startIn(dir.path()), Recovery::RolledBack);
    QCOMPARE(outcomeIn(dir.path(), mem1Exists), Outcome::AllOld);
    QCOMPARE(entries(dir.path()), dataNames(mem1Exists));
}

// Another program puts a folder in the way of the last rename: the files already renamed go back
// to their old content, and the save is reported as failed.
void TestSaveJournal::failedRenameUndoesTheDoneOnes()
{
    QTemporaryDir dir;
    plant(dir.path(), true);
    const int dirFd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    SaveJournal journal(dirFd);
    int steps = 0;
    journal.setStepHook([&] {
        if (++steps == Prepared + 2 + int(Targets.indexOf(QStringLiteral("mem1.txt")))) {
            QFile::remove(dir.filePath(QStringLiteral("mem1.txt")));
            QDir(dir.path()).mkpath(QStringLiteral("mem1.txt/inside"));
        }
    });
    QCOMPARE(errorOf([&] { journal.commit(theSave()); }), QStringLiteral("Cannot create file mem1.txt"));
    ::close(dirFd);
    for (const QString &target : Targets) {
        if (target != QLatin1String("mem1.txt"))
            QCOMPARE(fileBytes(dir.filePath(target)), oldBytes(target));
    }
    QCOMPARE(entries(dir.path()), dataNames(true));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("mem1.txt"))).isDir());
}

// A folder where a file should be is never replaced; nothing of the save happens.
void TestSaveJournal::targetThatCannotBeKeptStopsBeforeAnyRename()
{
    QTemporaryDir dir;
    plant(dir.path(), false);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("mem1.txt/inside")));
    const int dirFd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    QCOMPARE(errorOf([&] { SaveJournal(dirFd).commit(theSave()); }), QStringLiteral("Cannot create file mem1.txt"));
    ::close(dirFd);
    for (const QString &target : Targets) {
        if (target != QLatin1String("mem1.txt"))
            QCOMPARE(fileBytes(dir.filePath(target)), oldBytes(target));
    }
    QCOMPARE(entries(dir.path()), dataNames(true));
}

void TestSaveJournal::noJournalIsNothingToDo()
{
    QTemporaryDir dir;
    plant(dir.path(), true);
    QCOMPARE(recoverIn(dir.path()), Recovery::None);
    QCOMPARE(entries(dir.path()).size(), 2 * Targets.size());
}

namespace {

// A data folder d inside a folder that holds what a planted journal aims at: a file beside the
// folder, an outside file with a temporary's name, and another whose device and inode the journal
// gives.
struct Surroundings
{
    QTemporaryDir top;
    Surroundings()
    {
        QDir(top.path()).mkdir(QStringLiteral("d"));
        writeFile(top.filePath(QStringLiteral("victim.txt")), "precious");
        writeFile(top.filePath(QStringLiteral(".x.vivelta-AAAAAA")), "outside temporary");
        writeFile(top.filePath(QStringLiteral(".secret.vivelta-AAAAAA")), "secret");
        writeFile(data(QStringLiteral("tot.cfg")), "old tot");
        writeFile(data(QStringLiteral("mem1.txt")), "old mem");
        writeFile(data(QStringLiteral(".a.vivelta-AAAAAA")), "planted");
    }
    QString data(const QString &name = QString()) const
    {
        return top.filePath(name.isEmpty() ? QStringLiteral("d") : QStringLiteral("d/") + name);
    }
};

} // namespace

void TestSaveJournal::plantedJournalChangesNothingOutside_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QList<QByteArray>>("lines");
    const QByteArray first = "vivelta journal 1";
    QTest::newRow("a NUL cuts the path") << first << QList<QByteArray>{"0 0 .a.vivelta-AAAAAA x -",
                                                                       "0 0 ..%2Fvictim.txt%00.vivelta-AAAAAA y -"};
    QTest::newRow("the same in this version's form")
        << QByteArray("vivelta journal 2")
        << QList<QByteArray>{"0 0 .a.vivelta-AAAAAA x - 0 0", "0 0 ..%2Fvictim.txt%00.vivelta-AAAAAA y - 0 0"};
    QTest::newRow("a temporary up the path") << first << QList<QByteArray>{"0 0 .tot.cfg.vivelta-AAAAAA tot.cfg -",
                                                                           "0 0 ..%2F.x.vivelta-AAAAAA mem1.txt -"};
    QTest::newRow("an outside file moved in by its identity")
        << first << QList<QByteArray>{"@.secret.vivelta-AAAAAA ..%2F.secret.vivelta-AAAAAA tot.cfg -"};
    QTest::newRow("an old name up the path")
        << first << QList<QByteArray>{"@d/tot.cfg .tot.cfg.vivelta-AAAAAA tot.cfg ..%2F.x.vivelta-AAAAAA"};
    QTest::newRow("a name that is no data file's")
        << first << QList<QByteArray>{"@d/.a.vivelta-AAAAAA .a.vivelta-AAAAAA notes.txt -"};
    const QByteArray third = "vivelta journal 3";
    QTest::newRow("a path of the archive that leaves it")
        << third << QList<QByteArray>{"0 0 weeks%2F.x.vivelta-AAAAAA weeks%2F..%2F..%2Fvictim.txt - 0 0"};
    QTest::newRow("a temporary in another folder than its file")
        << third << QList<QByteArray>{"0 0 .2026.csv.vivelta-AAAAAA weeks%2F2026.csv - 0 0"};
    QTest::newRow("a removal outside") << third << QList<QByteArray>{"@victim.txt - ..%2Fvictim.txt - 0 0"};
    QTest::newRow("a removal in the form before removals")
        << QByteArray("vivelta journal 2") << QList<QByteArray>{"@d/tot.cfg - tot.cfg - 0 0"};
    QTest::newRow("an archive path in the form before them")
        << QByteArray("vivelta journal 2")
        << QList<QByteArray>{"0 0 weeks%2F.2026.csv.vivelta-AAAAAA weeks%2F2026.csv - 0 0"};
}

// Anyone who may write the folder may plant a journal, its sum included: the start must neither
// act on it nor lose it.
void TestSaveJournal::plantedJournalChangesNothingOutside()
{
    QFETCH(QByteArray, header);
    QFETCH(QList<QByteArray>, lines);
    Surroundings around;
    writeFile(around.data(SaveJournal::FileName), plantedJournal(around.top.path(), header, lines));
    const auto before = filesOutside(around.top.path(), around.data());

    const Recovery recovery = startIn(around.data());
    QCOMPARE(filesOutside(around.top.path(), around.data()), before);
    QCOMPARE(fileBytes(around.data(QStringLiteral("tot.cfg"))), QByteArray("old tot"));
    QCOMPARE(fileBytes(around.data(QStringLiteral("mem1.txt"))), QByteArray("old mem"));
    QCOMPARE(recovery, Recovery::Discarded);
    QCOMPARE(entries(around.data()),
             (QStringList{".a.vivelta-AAAAAA", ".vivelta-note", "history", "mem1.txt", "tot.cfg"}));
    QVERIFY(fileBytes(around.data(QStringLiteral(".vivelta-note"))).contains("not written by Vivelta"));
}

void TestSaveJournal::rollBackTouchesOnlyTheRecordedFiles_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<bool>("refused");
    // The temporary's name is the program's, but the file is not the one recorded.
    QTest::newRow("a temporary of another identity")
        << QByteArray("vivelta journal 1")
        << QList<QByteArray>{"0 0 .tot.cfg.vivelta-AAAAAA tot.cfg -", "1 2 .cfig.vtz.vivelta-BBBBBB cfig.vtz -"}
        << false;
    QTest::newRow("an old name of another identity")
        << QByteArray("vivelta journal 2")
        << QList<QByteArray>{"@d/tot.cfg .tot.cfg.vivelta-AAAAAA tot.cfg .tot.cfg.vivelta-OOOOOO 1 2",
                             "0 0 .cfig.vtz.vivelta-CCCCCC cfig.vtz - 0 0"}
        << true;
    // An earlier version recorded no identity for the old names: nothing is undone by them.
    QTest::newRow("an old name of an earlier version's journal")
        << QByteArray("vivelta journal 1")
        << QList<QByteArray>{"@d/tot.cfg .tot.cfg.vivelta-AAAAAA tot.cfg .tot.cfg.vivelta-OOOOOO",
                             "0 0 .cfig.vtz.vivelta-CCCCCC cfig.vtz -"}
        << false;
}

// A save to undo: every file the undoing removes or renames must be the one the journal recorded.
void TestSaveJournal::rollBackTouchesOnlyTheRecordedFiles()
{
    QFETCH(QByteArray, header);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(bool, refused);
    Surroundings around;
    writeFile(around.data(QStringLiteral(".cfig.vtz.vivelta-BBBBBB")), "not the journal's");
    writeFile(around.data(QStringLiteral(".tot.cfg.vivelta-OOOOOO")), "not the old tot");
    writeFile(around.data(SaveJournal::FileName), plantedJournal(around.top.path(), header, lines));
    const int dirFd = ::open(QFile::encodeName(around.data()).constData(), O_RDONLY | O_DIRECTORY);
    const QString error = errorOf([&] { SaveJournal(dirFd).recover(); });
    ::close(dirFd);
    QCOMPARE(error.isEmpty(), !refused);
    QCOMPARE(fileBytes(around.data(QStringLiteral(".cfig.vtz.vivelta-BBBBBB"))), QByteArray("not the journal's"));
    QCOMPARE(fileBytes(around.data(QStringLiteral(".tot.cfg.vivelta-OOOOOO"))), QByteArray("not the old tot"));
    QCOMPARE(fileBytes(around.data(QStringLiteral("tot.cfg"))), QByteArray("old tot"));
}

// A journal an earlier version left when it was killed after recording its save: the new files
// are all there, and the save is finished.
void TestSaveJournal::journalOfAnEarlierVersionIsFinished()
{
    QTemporaryDir dir;
    plant(dir.path(), true);
    QList<QByteArray> lines;
    for (const QString &target : Targets)
        lines << "@" + temporaryOf(target).toUtf8() + ' ' + temporaryOf(target).toUtf8() + ' ' + target.toUtf8() + " -";
    writeFile(dir.filePath(SaveJournal::FileName), plantedJournal(dir.path(), "vivelta journal 1", lines));
    QCOMPARE(startIn(dir.path()), Recovery::Completed);
    QCOMPARE(outcomeIn(dir.path(), true), Outcome::AllNew);
    QCOMPARE(entries(dir.path()), dataNames(true));
}

namespace {

// A save that moves weeks.csv into the archive's folder: cfig.vtz and a year's file replaced, a
// week's file made, weeks.csv removed.
struct ArchiveSave
{
    const QStringList replaced{QStringLiteral("cfig.vtz"), QStringLiteral("weeks/2026.csv")};
    const QString made = QStringLiteral("weeks/2026/1.csv");
    const QString removed = QStringLiteral("weeks.csv");

    static QString temporaryIn(const QString &path, int n)
    {
        const qsizetype slash = path.lastIndexOf(u'/');
        return path.left(slash + 1) + u'.' + path.mid(slash + 1) + QStringLiteral(".vivelta-A0000") + QString::number(n);
    }
    void plant(const QString &dir) const
    {
        QDir(dir).mkpath(QStringLiteral("weeks/2026"));
        for (const QString &file : replaced)
            writeFile(dir + u'/' + file, oldBytes(file));
        writeFile(dir + u'/' + removed, oldBytes(removed));
        const QStringList news = replaced + QStringList{made};
        for (qsizetype i = 0; i < news.size(); ++i)
            writeFile(dir + u'/' + temporaryIn(news[i], int(i)), newBytes(news[i]));
    }
    QList<SaveJournal::Rename> renames() const
    {
        QList<SaveJournal::Rename> all;
        const QStringList news = replaced + QStringList{made};
        for (qsizetype i = 0; i < news.size(); ++i)
            all.append({temporaryIn(news[i], int(i)), news[i]});
        all.append({QString(), removed});
        return all;
    }
    Outcome outcome(const QString &dir) const
    {
        const bool old = std::all_of(replaced.begin(), replaced.end(), [&](const QString &f) { return fileBytes(dir + u'/' + f) == oldBytes(f); })
            && !QFile::exists(dir + u'/' + made) && fileBytes(dir + u'/' + removed) == oldBytes(removed);
        const bool now = std::all_of(replaced.begin(), replaced.end(), [&](const QString &f) { return fileBytes(dir + u'/' + f) == newBytes(f); })
            && fileBytes(dir + u'/' + made) == newBytes(made) && !QFile::exists(dir + u'/' + removed);
        return old ? Outcome::AllOld : now ? Outcome::AllNew : Outcome::Mixed;
    }
};

} // namespace

// The archive's files go with the others, in their folders, and a removal with them: a kill at any
// step, then a start, leaves all old or all new, and nothing of the save's own behind.
void TestSaveJournal::archiveFilesAndARemovalAtEveryStep()
{
    const ArchiveSave save;
    QList<Outcome> outcomes;
    for (int killAt = 1;; ++killAt) {
        QTemporaryDir dir;
        save.plant(dir.path());
        const int exitCode = runKilledAt(dir.path(), killAt, [&save](SaveJournal &journal) { journal.commit(save.renames()); });
        QVERIFY(exitCode == Killed || exitCode == 0);
        const bool journalWritten = QFile::exists(dir.filePath(SaveJournal::FileName));
        startIn(dir.path());
        const Outcome outcome = save.outcome(dir.path());
        const QString where = QStringLiteral("killed at step %1").arg(killAt);
        QVERIFY2(outcome != Outcome::Mixed, qPrintable(where));
        if (journalWritten || exitCode == 0) {
            QCOMPARE(entries(dir.filePath("weeks")), (QStringList{"2026", "2026.csv"}));
            QCOMPARE(entries(dir.filePath("weeks/2026")), outcome == Outcome::AllNew ? QStringList{"1.csv"} : QStringList{});
        }
        outcomes.append(outcome);
        if (exitCode == 0)
            break;
    }
    QVERIFY(outcomes.contains(Outcome::AllOld));
    QCOMPARE(outcomes.last(), Outcome::AllNew);
}

// The archive's folder a link to elsewhere, and a journal that names its files as the program
// would: nothing is renamed or removed through the link.
void TestSaveJournal::archivePathsNeverLeadOutside()
{
    Surroundings around;
    writeFile(around.top.filePath(QStringLiteral("2026.csv")), "outside year");
    writeFile(around.top.filePath(QStringLiteral(".2026.csv.vivelta-AAAAAA")), "outside temporary");
    QVERIFY(QFile::link(around.top.path(), around.data(QStringLiteral("weeks"))));
    writeFile(around.data(SaveJournal::FileName),
              plantedJournal(around.top.path(), "vivelta journal 3",
                             {"@.2026.csv.vivelta-AAAAAA weeks%2F.2026.csv.vivelta-AAAAAA weeks%2F2026.csv - 0 0",
                              "@2026.csv - weeks%2F2026.csv - 0 0"}));
    const auto before = filesOutside(around.top.path(), around.data());
    startIn(around.data());
    QCOMPARE(filesOutside(around.top.path(), around.data()), before);
    QCOMPARE(fileBytes(around.top.filePath(QStringLiteral("2026.csv"))), QByteArray("outside year"));
}

QTEST_GUILESS_MAIN(TestSaveJournal)
#include "tst_SaveJournal.moc"
