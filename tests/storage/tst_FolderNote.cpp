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
