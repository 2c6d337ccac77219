/*
 * Checks the two small INI files behind the reminders, the settings and the log of days sent, and
 * the folders they live in. Files are written as raw bytes and read through load(), or written
 * through save() and compared as bytes, so that each side is held to the format and not just to
 * the other. load() reports a state beside its values, and save() returns a problem in words,
 * empty when it worked. Paths are passed in under a temporary folder; the folder test alone asks
 * for the real ones, with the environment changed around it.
 */
#include "model/ReminderLog.h"
#include "model/ReminderSettings.h"
#include "model/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The second type is the state of a file, which the rows for unreadable files expect by name.
Q_DECLARE_METATYPE(ReminderSettings)
Q_DECLARE_METATYPE(SmallIniFile::State)

namespace {

ReminderSettings settings(bool enabled, QTime time, bool sunday)
{
    ReminderSettings settings;
    settings.enabled = enabled;
    settings.time = time;
    settings.sunday = sunday;
    return settings;
}

// An unreadable file gives empty bytes too, so comparing with expected content fails for a missing
// file as well.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The folder must exist already, because QFile does not make it.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An environment variable set for the scope, and as it was after.
class Variable
{
public:
    // The old value is taken in the initialisers, before set() in the body overwrites it. The name
    // is kept as a pointer and must outlive the object, as a literal does.
    Variable(const char *name, const QByteArray &value)
        : m_name(name)
        , m_was(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        set(value);
    }
    ~Variable()
    {
        // A variable that was set but empty is put back as empty, and one that was not set is
        // removed. The old value by itself would not settle which.
        if (m_wasSet)
            qputenv(m_name, m_was);
        else
            qunsetenv(m_name);
    }
    void set(const QByteArray &value) const
    {
        // Null and empty differ here: QByteArray() removes the variable, while QByteArray("") sets
        // it to nothing. The rows for the folders rely on it.
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value);
    }

private:
    const char *m_name;
    QByteArray m_was;
    // Declared last, yet read before the constructor's body runs, like the old value.
    bool m_wasSet;
};

} // namespace

class tst_ReminderSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsWhatAPersonWrites_data();
    void readsWhatAPersonWrites();
    void fileThatIsNoSmallFileIsNotRead_data();
    void fileThatIsNoSmallFileIsNotRead();
    void savedAsTheFileSays();
    void savingKeepsWhatElseTheFileHolds();
    void strangeFileIsNotWritten();
    void sentDaysAreKept();
    void foldersFollowTheBaseDirectoryRules_data();
    void foldersFollowTheBaseDirectoryRules();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Works once init() has made the folder.
    QString path() const { return m_dir->filePath(QStringLiteral("vivelta/reminders.ini")); }
};

void tst_ReminderSettings::init()
{
    // QTest calls init() before each row as well, so a FIFO or link made by one row is gone for
    // the next. Replacing the pointer deletes the folder before it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Made here because write() cannot; save() is tested on a path without its folders.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("vivelta")));
}

void tst_ReminderSettings::readsWhatAPersonWrites_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ReminderSettings>("expected");
    QTest::addColumn<QStringList>("problems");
    const QTime eight(20, 0);
    QTest::newRow("as the dialog writes it") << QByteArray("[Reminders]\nenabled=true\ntime=21:45\nsunday=false\n")
                                             << settings(true, QTime(21, 45), false) << QStringList();
    // An empty file counts as read and gives the defaults: off, 20:00, with Sunday's reminder.
    QTest::newRow("empty: off") << QByteArray() << settings(false, eight, true) << QStringList();
    QTest::newRow("only turned on") << QByteArray("[Reminders]\nenabled=true\n") << settings(true, eight, true)
                                    << QStringList();
    // Line ends of Windows, blanks around the equals sign, capitals and an hour of one digit are
    // all accepted.
    QTest::newRow("by hand, with blanks, capitals and a comment")
        << QByteArray("; mine\r\n[Reminders]\r\nenabled = TRUE\r\ntime = 7:05\r\nsunday = False\r\n")
        << settings(true, QTime(7, 5), false) << QStringList();
    QTest::newRow("another group") << QByteArray("[Other]\nenabled=true\n") << settings(false, eight, true)
                                   << QStringList();
    // Each value falls back to its own default, and the problems come in the order enabled, time,
    // sunday.
    QTest::newRow("values not understood")
        << QByteArray("[Reminders]\nenabled=yes\ntime=25:00\nsunday=1\n") << settings(false, eight, true)
        << QStringList{QStringLiteral("enabled=yes is neither true nor false; false is used"),
                       QStringLiteral("time=25:00 is no time of day as HH:MM; 20:00 is used"),
                       QStringLiteral("sunday=1 is neither true nor false; true is used")};
    // The default equals the time without its seconds, so the problem is what shows that the value
    // was refused and not cut short. The enabled=true beside it still counts.
    QTest::newRow("a time with seconds") << QByteArray("[Reminders]\nenabled=true\ntime=20:00:30\n")
                                         << settings(true, eight, true)
                                         << QStringList{QStringLiteral(
                                                "time=20:00:30 is no time of day as HH:MM; 20:00 is used")};
    // A stranger's long text is not repeated whole.
    QTest::newRow("a long value") << QByteArray("[Reminders]\ntime=" + QByteArray(100, 'x') + "\n")
                                  << settings(false, eight, true)
                                  << QStringList{QStringLiteral("time=") + QString(40, u'x')
                                                 + QStringLiteral("… is no time of day as HH:MM; 20:00 is used")};
    // The comma must not split the value: the problem repeats both times, and the first is not
    // quietly taken as the setting.
    QTest::newRow("a list") << QByteArray("[Reminders]\nenabled=true\ntime=20:00, 21:00\n")
                            << settings(true, eight, true)
                            << QStringList{
                                   QStringLiteral("time=20:00, 21:00 is no time of day as HH:MM; 20:00 is used")};
}

void tst_ReminderSettings::readsWhatAPersonWrites()
{
    QFETCH(QByteArray, text);
    QFETCH(ReminderSettings, expected);
    QFETCH(QStringList, problems);
    QVERIFY(write(path(), text));
    const ReminderSettings::Loaded loaded = ReminderSettings::load(path());
    // A value that is not understood is a problem in the text, but the file itself still counts as
    // read.
    QCOMPARE(loaded.state, SmallIniFile::State::Read);
    QCOMPARE(loaded.settings, expected);
    QCOMPARE(loaded.problems, problems);
}

void tst_ReminderSettings::fileThatIsNoSmallFileIsNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<SmallIniFile::State>("state");
    // No branch in the test makes anything for this kind, so the path stays empty.
    QTest::newRow("missing") << QStringLiteral("missing") << SmallIniFile::State::Missing;
    QTest::newRow("just too large") << QStringLiteral("large") << SmallIniFile::State::TooLarge;
    // Opening a FIFO to read waits for a writer, which would hang the program.
    QTest::newRow("FIFO") << QStringLiteral("fifo") << SmallIniFile::State::NotAFile;
    QTest::newRow("folder") << QStringLiteral("folder") << SmallIniFile::State::NotAFile;
    // The link itself is there, so this is told apart from a missing file.
    QTest::newRow("broken link") << QStringLiteral("link") << SmallIniFile::State::NotAFile;
    // The link leads to /dev/zero, which never ends, so what counts is the target and not the
    // link.
    QTest::newRow("device") << QStringLiteral("device") << SmallIniFile::State::NotAFile;
}

// Nothing of such a file is read, so nothing stalls on it, and the settings are off.
void tst_ReminderSettings::fileThatIsNoSmallFileIsNotRead()
{
    QFETCH(QString, kind);
    QFETCH(SmallIniFile::State, state);
    // mkfifo() takes the path as bytes in the file system's encoding. The variable keeps them
    // alive for constData().
    const QByteArray native = QFile::encodeName(path());
    if (kind == QLatin1String("large"))
        QVERIFY(write(path(), "[Reminders]\nenabled=true\n" + QByteArray(SmallIniFile::MaxSize, '\n')));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path()));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), path()));
    else if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path()));
    const ReminderSettings::Loaded loaded = ReminderSettings::load(path());
    QCOMPARE(loaded.state, state);
    // The large file says enabled=true, so false here shows that its text was not used.
    QCOMPARE(loaded.settings.enabled, false);
}

void tst_ReminderSettings::savedAsTheFileSays()
{
    // The folder "made" does not exist yet, so save() has to create the whole way to the file.
    const QString nested = m_dir->filePath(QStringLiteral("made/vivelta/reminders.ini"));
    QCOMPARE(settings(true, QTime(6, 5), false).save(nested), QString());
    // The keys come in alphabetical order and the hour gets its leading zero, though 7:05 is
    // accepted when read.
    QCOMPARE(bytesOf(nested), QByteArray("[Reminders]\nenabled=true\nsunday=false\ntime=06:05\n"));
    QCOMPARE(ReminderSettings::load(nested).settings, settings(true, QTime(6, 5), false));
}

void tst_ReminderSettings::savingKeepsWhatElseTheFileHolds()
{
    // Holds a group and a key that the settings do not know; both must outlast the save.
    QVERIFY(write(path(), "[Mine]\nnote=keep me\n\n[Reminders]\nenabled=false\nextra=1\n"));
    QCOMPARE(settings(true, QTime(20, 0), true).save(path()), QString());
    const QByteArray saved = bytesOf(path());
    // Looks for the pieces and not the whole text, which leaves the order of the groups open. On
    // failure it prints what was saved.
    QVERIFY2(saved.contains("[Mine]\nnote=keep me\n"), saved.constData());
    QVERIFY2(saved.contains("extra=1\n"), saved.constData());
    QCOMPARE(ReminderSettings::load(path()).settings, settings(true, QTime(20, 0), true));
}

void tst_ReminderSettings::strangeFileIsNotWritten()
{
    // One byte over the limit. Saving keeps what else a file holds, so a file that was not read
    // cannot be rewritten without losing it.
    QVERIFY(write(path(), QByteArray(SmallIniFile::MaxSize + 1, ';')));
    QCOMPARE(settings(true, QTime(20, 0), true).save(path()),
             QStringLiteral("%1 is larger than 64 KiB and was not read").arg(path()));
    // The size is unchanged, so the refused save left the file as long as it was.
    QCOMPARE(QFileInfo(path()).size(), SmallIniFile::MaxSize + 1);
}

void tst_ReminderSettings::sentDaysAreKept()
{
    const QString log = m_dir->filePath(QStringLiteral("state/vivelta/reminders-sent.ini"));
    QCOMPARE(ReminderLog::load(log).state, SmallIniFile::State::Missing);
    QCOMPARE(ReminderLog::load(log).sent, ReminderRules::Sent());
    const ReminderRules::Sent sent{QDate(2026, 12, 16), QDate(2026, 12, 13)};
    QCOMPARE(ReminderLog::save(log, sent), QString());
    // The file has end-week first, while Sent has the day of mark-today first, so a swap of the
    // two would show here.
    QCOMPARE(bytesOf(log), QByteArray("[Sent]\nend-week=2026-12-13\nmark-today=2026-12-16\n"));
    QCOMPARE(ReminderLog::load(log).sent, sent);
    // The folders exist by now, made by the save above. A day that cannot be read becomes a null
    // date and leaves the other as it is.
    QVERIFY(write(log, "[Sent]\nend-week=last Sunday\nmark-today=2026-12-16\n"));
    QCOMPARE(ReminderLog::load(log).sent, (ReminderRules::Sent{QDate(2026, 12, 16), QDate()}));
}

void tst_ReminderSettings::foldersFollowTheBaseDirectoryRules_data()
{
    QTest::addColumn<QByteArray>("home");
    // One value for both XDG variables, the one for settings and the one for state.
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("state");
    QTest::newRow("the defaults") << QByteArray("/home/ann") << QByteArray()
                                  << QStringLiteral("/home/ann/.config/vivelta")
                                  << QStringLiteral("/home/ann/.local/state/vivelta");
    // The slash at the end must not be doubled in the path.
    QTest::newRow("set") << QByteArray("/home/ann") << QByteArray("/srv/ann/") << QStringLiteral("/srv/ann/vivelta")
                         << QStringLiteral("/srv/ann/vivelta");
    // A relative one would be taken from the data folder.
    QTest::newRow("relative, ignored") << QByteArray("/home/ann") << QByteArray("settings")
                                       << QStringLiteral("/home/ann/.config/vivelta")
                                       << QStringLiteral("/home/ann/.local/state/vivelta");
    QTest::newRow("no home") << QByteArray("") << QByteArray() << QString() << QString();
    // The root is treated like no home at all, so there is no folder to use.
    QTest::newRow("the root as home") << QByteArray("/") << QByteArray() << QString() << QString();
    // A base folder that is set is enough without a home.
    QTest::newRow("no home, but set") << QByteArray("") << QByteArray("/srv/ann") << QStringLiteral("/srv/ann/vivelta")
                                      << QStringLiteral("/srv/ann/vivelta");
}

void tst_ReminderSettings::foldersFollowTheBaseDirectoryRules()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, base);
    QFETCH(QString, config);
    QFETCH(QString, state);
    // The three need names: an unnamed object would put its variable back at the end of its own
    // line.
    const Variable homeVariable("HOME", home);
    const Variable configVariable("XDG_CONFIG_HOME", base);
    const Variable stateVariable("XDG_STATE_HOME", base);
    QCOMPARE(UserFolders::config(), config);
    QCOMPARE(UserFolders::state(), state);
    // Without a folder the path is empty too, and not "/reminders.ini" in the root.
    QCOMPARE(ReminderSettings::path(), config.isEmpty() ? QString() : config + QStringLiteral("/reminders.ini"));
    QCOMPARE(ReminderLog::path(), state.isEmpty() ? QString() : state + QStringLiteral("/reminders-sent.ini"));
}

QTEST_GUILESS_MAIN(tst_ReminderSettings)
#include "tst_ReminderSettings.moc"
