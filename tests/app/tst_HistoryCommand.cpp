#include "app/HistoryCommand.h"
#include "common/FileHelpers.h"
#include "common/PlantedJournal.h"
#include "storage/FolderLock.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// A data folder with two kept stamps and the current tot.cfg.
void plant(const QString &dir)
{
    QDir(dir).mkpath(QStringLiteral("history/2026-12-01T08-00-00"));
    QDir(dir).mkpath(QStringLiteral("history/2026-12-10T19-45-03"));
    writeFile(dir + QStringLiteral("/history/2026-12-01T08-00-00/tot.cfg"), "120");
    writeFile(dir + QStringLiteral("/history/2026-12-01T08-00-00/cfig.vtz"), "000120\r\n");
    writeFile(dir + QStringLiteral("/history/2026-12-10T19-45-03/tot.cfg"), "abc");
    writeFile(dir + QStringLiteral("/history/2026-12-10T19-45-03/reasons.txt"), "tot.cfg: rejected\n");
    writeFile(dir + QStringLiteral("/tot.cfg"), "150");
}

void plant(const QTemporaryDir &dir)
{
    plant(dir.path());
}

} // namespace

class TestHistoryCommand : public QObject
{
    Q_OBJECT

private slots:
    void listsOneLineAStamp();
    void saysWhenNothingIsKept();
    void restorePutsTheFilesBack();
    void restoreRefusedWhileTheFolderIsInUse();
    void restoreOfWhatIsNotKept_data();
    void restoreOfWhatIsNotKept();
    void restoreLeavesAPlantedJournalAlone();
    void failedRestoreNamesTheFileAndKeepsAll();
};

void TestHistoryCommand::listsOneLineAStamp()
{
    QTemporaryDir dir;
    plant(dir);
    const File out(std::tmpfile(), std::fclose);
    QCOMPARE(HistoryCommand::listVersions(dir.path(), out.get()), 0);
    QCOMPARE(contentOf(out.get()), QByteArray("2026-12-01T08-00-00  cfig.vtz, tot.cfg\n"
                                              "2026-12-10T19-45-03  tot.cfg (rejected)\n"));
}

void TestHistoryCommand::saysWhenNothingIsKept()
{
    QTemporaryDir dir;
    const File out(std::tmpfile(), std::fclose);
    QCOMPARE(HistoryCommand::listVersions(dir.path(), out.get()), 0);
    QCOMPARE(contentOf(out.get()), QByteArray("No versions are kept yet.\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestHistoryCommand::restorePutsTheFilesBack()
{
    QTemporaryDir dir;
    plant(dir);
    const File out(std::tmpfile(), std::fclose);
    const File err(std::tmpfile(), std::fclose);
    QCOMPARE(HistoryCommand::restoreVersion(dir.path(), QStringLiteral("2026-12-01T08-00-00"), out.get(), err.get()), 0);
    QCOMPARE(contentOf(err.get()), QByteArray());
    const QString said = QString::fromLocal8Bit(contentOf(out.get()));
    const QRegularExpression expected(QStringLiteral(
        "^Restored 2026-12-01T08-00-00; the files it replaced are kept as "
        "(000001-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d)\\.\\n$"));
    const QRegularExpressionMatch match = expected.match(said);
    QVERIFY2(match.hasMatch(), qPrintable(said));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("tot.cfg"))), QByteArray("120"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("cfig.vtz"))), QByteArray("000120\r\n"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("history/%1/tot.cfg").arg(match.captured(1)))), QByteArray("150"));
}

// A program running on the folder would write its own view back at its close.
void TestHistoryCommand::restoreRefusedWhileTheFolderIsInUse()
{
    QTemporaryDir dir;
    plant(dir);
    FolderLock running(dir.path());
    QVERIFY(running.tryLock());
    const File out(std::tmpfile(), std::fclose);
    const File err(std::tmpfile(), std::fclose);
    QCOMPARE(HistoryCommand::restoreVersion(dir.path(), QStringLiteral("2026-12-01T08-00-00"), out.get(), err.get()), 1);
    QCOMPARE(contentOf(out.get()), QByteArray());
    QCOMPARE(contentOf(err.get()),
             QByteArray("vivelta: Vivelta is running with the data in this folder; close it first.\n"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("tot.cfg"))), QByteArray("150"));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("history"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"2026-12-01T08-00-00", "2026-12-10T19-45-03"}));
}

void TestHistoryCommand::restoreOfWhatIsNotKept_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("unknown") << QStringLiteral("2026-12-02T08-00-00")
                             << QByteArray("vivelta: No version 2026-12-02T08-00-00 is kept\n");
    QTest::newRow("no stamp") << QString() << QByteArray("vivelta: --restore needs a stamp that vivelta --history lists\n");
    QTest::newRow("an option") << QStringLiteral("--history")
                               << QByteArray("vivelta: --restore needs a stamp that vivelta --history lists\n");
}

void TestHistoryCommand::restoreOfWhatIsNotKept()
{
    QFETCH(QString, stamp);
    QFETCH(QByteArray, said);
    QTemporaryDir dir;
    plant(dir);
    const File out(std::tmpfile(), std::fclose);
    const File err(std::tmpfile(), std::fclose);
    QCOMPARE(HistoryCommand::restoreVersion(dir.path(), stamp, out.get(), err.get()), 1);
    QCOMPARE(contentOf(err.get()), said);
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("tot.cfg"))), QByteArray("150"));
}

// The journal a restore finds first is looked at by the same rules as at a start: one that names
// files outside the folder is kept, not acted on.
void TestHistoryCommand::restoreLeavesAPlantedJournalAlone()
{
    QTemporaryDir top;
    const QString data = top.filePath(QStringLiteral("d"));
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("d")));
    plant(data);
    writeFile(top.filePath(QStringLiteral("victim.txt")), "precious");
    writeFile(data + QStringLiteral("/.a.vivelta-AAAAAA"), "planted");
    writeFile(data + QStringLiteral("/.vivelta-journal"),
              plantedJournal(top.path(), "vivelta journal 1",
                             {"0 0 .a.vivelta-AAAAAA x -", "0 0 ..%2Fvictim.txt%00.vivelta-AAAAAA y -"}));
    const auto before = filesOutside(top.path(), data);
    const File out(std::tmpfile(), std::fclose);
    const File err(std::tmpfile(), std::fclose);
    QCOMPARE(HistoryCommand::restoreVersion(data, QStringLiteral("2026-12-01T08-00-00"), out.get(), err.get()), 0);
    QCOMPARE(filesOutside(top.path(), data), before);
    QCOMPARE(fileBytes(data + QStringLiteral("/tot.cfg")), QByteArray("120"));
    QVERIFY(fileBytes(data + QStringLiteral("/.vivelta-note")).contains("not written by Vivelta"));
}

// The restore changes all the files or none, and says which file failed and why.
void TestHistoryCommand::failedRestoreNamesTheFileAndKeepsAll()
{
    QTemporaryDir dir;
    plant(dir);
    writeFile(dir.filePath(QStringLiteral("cfig.vtz")), "000150\r\n");
    // A folder where a file should be is never replaced.
    QFile::remove(dir.filePath(QStringLiteral("tot.cfg")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("tot.cfg/inside")));
    const File out(std::tmpfile(), std::fclose);
    const File err(std::tmpfile(), std::fclose);
    QCOMPARE(HistoryCommand::restoreVersion(dir.path(), QStringLiteral("2026-12-01T08-00-00"), out.get(), err.get()), 1);
    QCOMPARE(contentOf(err.get()), QByteArray("vivelta: Cannot create file tot.cfg: it is not a regular file. Nothing "
                                              "was restored: the files as they were are kept.\n"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("cfig.vtz"))), QByteArray("000150\r\n"));
}

QTEST_GUILESS_MAIN(TestHistoryCommand)
#include "tst_HistoryCommand.moc"
