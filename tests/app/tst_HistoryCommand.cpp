#include "app/HistoryCommand.h"
#include "common/FileHelpers.h"
#include "storage/FolderLock.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// A data folder with two kept stamps and the current tot.cfg.
void plant(const QTemporaryDir &dir)
{
    QDir(dir.path()).mkpath(QStringLiteral("history/2026-12-01T08-00-00"));
    QDir(dir.path()).mkpath(QStringLiteral("history/2026-12-10T19-45-03"));
    writeFile(dir.filePath(QStringLiteral("history/2026-12-01T08-00-00/tot.cfg")), "120");
    writeFile(dir.filePath(QStringLiteral("history/2026-12-01T08-00-00/cfig.vtz")), "000120\r\n");
    writeFile(dir.filePath(QStringLiteral("history/2026-12-10T19-45-03/tot.cfg")), "abc");
    writeFile(dir.filePath(QStringLiteral("history/2026-12-10T19-45-03/reasons.txt")), "tot.cfg: rejected\n");
    writeFile(dir.filePath(QStringLiteral("tot.cfg")), "150");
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
        "^Restored 2026-12-01T08-00-00; the files it replaced are kept as (\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d)\\.\\n$"));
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

QTEST_GUILESS_MAIN(TestHistoryCommand)
#include "tst_HistoryCommand.moc"
