#include "common/FileHelpers.h"
#include "storage/FolderNote.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestFolderNote : public QObject
{
    Q_OBJECT

private slots:
    void linesAddUpUntilShown();
    void keepsTheNewestWhenLong();
    void longLinesAreCutNeverDropped();
    void whatIsNoFileIsNoNote();

private:
    struct Folder
    {
        QTemporaryDir dir;
        int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ~Folder() { ::close(fd); }
        QString path(const QString &name) const { return dir.filePath(name); }
    };
};

void TestFolderNote::linesAddUpUntilShown()
{
    Folder folder;
    FolderNote note(folder.fd);
    QCOMPARE(note.text(), QString());
    QVERIFY(note.add({QStringLiteral("First run: one."), QStringLiteral("First run: two.")}));
    QVERIFY(note.add({QStringLiteral("Second run: Ä.")}));
    QVERIFY(note.add({}));
    QCOMPARE(note.text(), QStringLiteral("First run: one.\nFirst run: two.\nSecond run: Ä."));
    QCOMPARE(fileBytes(folder.path(".vivelta-note")), QByteArray("First run: one.\nFirst run: two.\nSecond run: \xc3\x84.\n"));
    note.remove();
    QCOMPARE(note.text(), QString());
    QVERIFY(!QFile::exists(folder.path(".vivelta-note")));
}

void TestFolderNote::keepsTheNewestWhenLong()
{
    // Many runs that could not tell anything must not make the note, or its box, grow without end.
    Folder folder;
    FolderNote note(folder.fd);
    for (int run = 0; run < 200; ++run)
        QVERIFY(note.add({QStringLiteral("Run %1: the last save did not finish, and this line is long enough that two hundred of them are more than the note keeps.").arg(run, 3, 10, QLatin1Char('0'))}));
    const QStringList lines = note.text().split(u'\n');
    QVERIFY(QFileInfo(folder.path(".vivelta-note")).size() <= 16 * 1024);
    QVERIFY(lines.size() > 50);
    QCOMPARE(lines.last(), QStringLiteral("Run 199: the last save did not finish, and this line is long enough that two hundred of them are more than the note keeps."));
    QVERIFY(lines.first().startsWith(QStringLiteral("Run ")));
}

// A damaged archive line of 16 KiB quoted in its report once left the note empty, taking the
// run's other notices with it.
void TestFolderNote::longLinesAreCutNeverDropped()
{
    Folder folder;
    FolderNote note(folder.fd);
    QVERIFY(note.add({QStringLiteral("An earlier run: told.")}));
    const QString changed = QStringLiteral("Another program changed Hfood.txt while Vivelta ran.");
    const QString damaged = QStringLiteral("weeks.csv is damaged: line 2 left out: ") + QString(17 * 1024, u'x');
    // Two-byte characters, and a line break that would split the notice in two.
    const QString accents = QStringLiteral("two\nlines ") + QString(1000, QChar(0xE9));
    QVERIFY(note.add({changed, damaged, accents}));
    const QStringList lines = note.text().split(u'\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("An earlier run: told."));
    QCOMPARE(lines.at(1), changed);
    QCOMPARE(lines.at(2),
             QStringLiteral("weeks.csv is damaged: line 2 left out: ") + QString(982, u'x') + QChar(0x2026));
    QCOMPARE(lines.at(3), QStringLiteral("two lines ") + QString(505, QChar(0xE9)) + QChar(0x2026));
    QVERIFY(QFileInfo(folder.path(".vivelta-note")).size() <= 16 * 1024);
    // One notice alone larger than the whole note is cut too, and stays.
    note.remove();
    QVERIFY(note.add({QString(40 * 1024, u'y')}));
    QCOMPARE(note.text(), QString(1021, u'y') + QChar(0x2026));
}

void TestFolderNote::whatIsNoFileIsNoNote()
{
    // Read without blocking on a FIFO or following a link out of the folder.
    Folder folder;
    QVERIFY(::mkfifo(QFile::encodeName(folder.path(".vivelta-note")).constData(), 0600) == 0);
    QCOMPARE(FolderNote(folder.fd).text(), QString());
    QVERIFY(QFile::remove(folder.path(".vivelta-note")));
    writeFile(folder.path("elsewhere"), "secret");
    QVERIFY(QFile::link(folder.path("elsewhere"), folder.path(".vivelta-note")));
    QCOMPARE(FolderNote(folder.fd).text(), QString());
}

QTEST_GUILESS_MAIN(TestFolderNote)
#include "tst_FolderNote.moc"
