#include "common/FileHelpers.h"
#include "common/PlantedJournal.h"
#include "storage/ReadOnlyFolder.h"
#include "storage/SaveJournal.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using State = ReadOnlyFolder::State;
using SaveState = ReadOnlyFolder::SaveState;

Q_DECLARE_METATYPE(ReadOnlyFolder::State)
Q_DECLARE_METATYPE(ReadOnlyFolder::SaveState)

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Every entry of the folder with its bytes and time of change, to see that nothing was touched.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                   QDir::Name)) {
        entries << QStringLiteral("%1 %2 %3")
                       .arg(info.fileName())
                       .arg(info.lastModified().toMSecsSinceEpoch())
                       .arg(QString::fromLatin1(fileBytes(info.filePath()).toHex()));
    }
    return entries;
}

} // namespace

class TestReadOnlyFolder : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatIsThere_data();
    void readsWhatIsThere();
    void namesMatchWithoutLetterCase();
    void aFifoDoesNotBlock();
    void missingFolder();
    void knowsItsFilesUnderOtherNames();
    void readsASaveCutShortAsItWillBeLeft_data();
    void readsASaveCutShortAsItWillBeLeft();
};

void TestReadOnlyFolder::readsWhatIsThere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<State>("state");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("file") << "cfig.vtz" << qint64(100) << State::Read << QByteArray("000450\r\n");
    QTest::newRow("at the limit") << "cfig.vtz" << qint64(8) << State::Read << QByteArray("000450\r\n");
    QTest::newRow("over the limit") << "cfig.vtz" << qint64(7) << State::TooLarge << QByteArray();
    QTest::newRow("empty") << "tot.cfg" << qint64(100) << State::Read << QByteArray();
    QTest::newRow("missing") << "weeks.csv" << qint64(100) << State::Missing << QByteArray();
    QTest::newRow("folder") << "history" << qint64(100) << State::NotAFile << QByteArray();
    QTest::newRow("link to a file") << "mem1.txt" << qint64(100) << State::Read << QByteArray("000450\r\n");
    QTest::newRow("broken link") << "mem2.txt" << qint64(100) << State::NotAFile << QByteArray();
}

void TestReadOnlyFolder::readsWhatIsThere()
{
    QFETCH(QString, name);
    QFETCH(qint64, limit);
    QFETCH(State, state);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    writeFile(dir.filePath("cfig.vtz"), "000450\r\n");
    writeFile(dir.filePath("tot.cfg"), "");
    QVERIFY(QDir(dir.path()).mkdir("history"));
    QVERIFY(QFile::link("cfig.vtz", dir.filePath("mem1.txt")));
    QVERIFY(QFile::link("gone.txt", dir.filePath("mem2.txt")));
    const QStringList before = snapshot(dir.path());
    const ReadOnlyFolder folder(dir.path());
    QVERIFY(folder.isOpen());
    const ReadOnlyFolder::File file = folder.read(name, limit);
    QCOMPARE(file.state, state);
    QCOMPARE(file.bytes, bytes);
    QCOMPARE(snapshot(dir.path()), before);
}

void TestReadOnlyFolder::namesMatchWithoutLetterCase()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("HFOOD.TXT"), "upper");
    writeFile(dir.filePath("Hfood.txt"), "mixed");
    writeFile(dir.filePath("weeks.csv"), "exact");
    writeFile(dir.filePath("Weeks.csv"), "other");
    const ReadOnlyFolder folder(dir.path());
    // No exact name: the first in code-unit order.
    QCOMPARE(folder.entryFor("hfood.txt"), QString("HFOOD.TXT"));
    QCOMPARE(folder.read("hfood.txt", 100).bytes, QByteArray("upper"));
    QCOMPARE(folder.read("weeks.csv", 100).bytes, QByteArray("exact"));
    QCOMPARE(folder.entryFor("cfig.vtz"), QString());
}

// Something another program left in place of a file must not hang the reader.
void TestReadOnlyFolder::aFifoDoesNotBlock()
{
    QTemporaryDir dir;
    QVERIFY(::mkfifo(native(dir.filePath("weeks.csv")).constData(), 0600) == 0);
    const ReadOnlyFolder folder(dir.path());
    QCOMPARE(folder.read("weeks.csv", 100).state, State::NotAFile);
}

void TestReadOnlyFolder::missingFolder()
{
    QTemporaryDir dir;
    const ReadOnlyFolder folder(dir.filePath("none"));
    QVERIFY(!folder.isOpen());
    QCOMPARE(folder.read("weeks.csv", 100).state, State::Missing);
}

void TestReadOnlyFolder::knowsItsFilesUnderOtherNames()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    writeFile(dir.filePath("cfig.vtz"), "1");
    writeFile(dir.filePath("notes.txt"), "2");
    QVERIFY(::link(native(dir.filePath("cfig.vtz")).constData(), native(elsewhere.filePath("hard")).constData()) == 0);
    QVERIFY(QFile::link(dir.filePath("cfig.vtz"), elsewhere.filePath("soft")));
    const ReadOnlyFolder folder(dir.path());
    const auto isData = [&](const QString &path) {
        struct stat info = {};
        return ::stat(native(path).constData(), &info) == 0
            && folder.isOneOf({"weeks.csv", "CFIG.VTZ"}, info.st_dev, info.st_ino);
    };
    QVERIFY(isData(dir.filePath("cfig.vtz")));
    QVERIFY(isData(elsewhere.filePath("hard")));
    QVERIFY(isData(elsewhere.filePath("soft")));
    QVERIFY(!isData(dir.filePath("notes.txt")));
}

void TestReadOnlyFolder::readsASaveCutShortAsItWillBeLeft_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<SaveState>("state");
    QTest::addColumn<QByteArray>("bytes");
    // The new totals were put in place, their old file kept under a second name (OLD: its
    // identity); the new file of another data file is lost.
    const QByteArray placed = "@tot.cfg .tot.cfg.vivelta-BBBBBB tot.cfg .tot.cfg.vivelta-OOOOOO";
    const QByteArray lost = "0 0 .cfig.vtz.vivelta-CCCCCC cfig.vtz -";
    QTest::newRow("to be finished") << QByteArray("vivelta journal 2")
                                    << QList<QByteArray>{"@.tot.cfg.vivelta-AAAAAA .tot.cfg.vivelta-AAAAAA tot.cfg - 0 0"}
                                    << SaveState::Read << QByteArray("new tot");
    QTest::newRow("to be undone") << QByteArray("vivelta journal 2")
                                  << QList<QByteArray>{placed + " OLD", lost + " 0 0"}
                                  << SaveState::Read << QByteArray("old tot");
    // Without the identity of the old file's second name, the start will not undo the save.
    QTest::newRow("of an earlier version, to be undone")
        << QByteArray("vivelta journal 1") << QList<QByteArray>{placed, lost} << SaveState::CutShort << QByteArray();
}

// The kill left the new total under its temporary name, or put it in place with another new file
// lost since: the total is read as the next start will leave it, and nothing is changed meanwhile.
void TestReadOnlyFolder::readsASaveCutShortAsItWillBeLeft()
{
    QFETCH(QByteArray, header);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(SaveState, state);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    writeFile(dir.filePath("tot.cfg"), lines.size() == 1 ? "old tot" : "new tot");
    writeFile(dir.filePath(".tot.cfg.vivelta-OOOOOO"), "old tot");
    if (lines.size() == 1)
        writeFile(dir.filePath(".tot.cfg.vivelta-AAAAAA"), "new tot");
    struct stat old = {};
    QVERIFY(::stat(native(dir.filePath(".tot.cfg.vivelta-OOOOOO")).constData(), &old) == 0);
    for (QByteArray &line : lines)
        line.replace("OLD", QByteArray::number(quint64(old.st_dev)) + ' ' + QByteArray::number(quint64(old.st_ino)));
    writeFile(dir.filePath(SaveJournal::FileName), plantedJournal(dir.path(), header, lines));
    const QStringList before = snapshot(dir.path());
    ReadOnlyFolder folder(dir.path());
    QList<ReadOnlyFolder::File> files;
    QCOMPARE(folder.readSave({{"tot.cfg", 100}}, files), state);
    QCOMPARE(files.size(), state == SaveState::Read ? 1 : 0);
    if (state == SaveState::Read)
        QCOMPARE(files.at(0).bytes, bytes);
    QCOMPARE(snapshot(dir.path()), before);
}

QTEST_GUILESS_MAIN(TestReadOnlyFolder)
#include "tst_ReadOnlyFolder.moc"
