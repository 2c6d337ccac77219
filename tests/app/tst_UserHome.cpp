/*
 * Checks where a program's settings end up for different values of HOME and XDG_CONFIG_HOME, and
 * what HOME holds after UserHome::settle(). Each case runs in a forked child, which sets both
 * variables, settles the home, writes one setting and sends what it saw back through a pipe. The
 * parent turns that text into an Outcome and compares it with the expected values. The parent's
 * own environment stays unchanged, so the cases cannot affect one another through it. The test
 * class's temporary folder holds the homes and config folders that the cases name.
 */
#include "app/UserHome.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An environment variable left unset.
const QByteArray Unset = QByteArrayLiteral("<unset>");

// What the child reported. When the pipe, the change of user or the reply fails, it keeps these
// defaults, whose empty home and file name match no expected value.
struct Outcome
{
    QByteArray home;
    QString settingsFile;
    QSettings::Status status = QSettings::NoError;
};

void setVariable(const char *name, const QByteArray &value)
{
    // An empty value is not Unset: it sets the variable to an empty string, a case that the tests
    // keep apart.
    if (value == Unset)
        ::unsetenv(name);
    else
        ::setenv(name, value.constData(), 1);
}

// Settles the home in a child process, as the program does at its start, and writes the Week
// window's settings there: where settings are kept is fixed once a process has used them.
Outcome settleInChild(const QByteArray &home, const QByteArray &configHome, uid_t uid)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group goes first, because after setuid the process would no longer have the right to
        // change it. The uid serves as group id too. On failure nothing is written to the pipe, so
        // the parent gets a default Outcome.
        if (uid != ::getuid() && (::setgid(uid) != 0 || ::setuid(uid) != 0))
            ::_exit(2);
        setVariable("HOME", home);
        setVariable("XDG_CONFIG_HOME", configHome);
        UserHome::settle();
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vivelta"),
                           QStringLiteral("week-window"));
        settings.setValue(QStringLiteral("geometry"), QByteArray("x"));
        // Writes the file now, so that status() below can tell a failed write. _exit runs no
        // destructors that would do it later.
        settings.sync();
        const QByteArray said = (qEnvironmentVariableIsSet("HOME") ? qgetenv("HOME") : Unset) + '\n'
            + settings.fileName().toUtf8() + '\n' + QByteArray::number(int(settings.status()));
        [[maybe_unused]] const auto written = ::write(channel[1], said.constData(), size_t(said.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray said;
    char buffer[4096];
    // The read ends when no write end is open any more, which is why the parent closed its own
    // first. Reading comes before waitpid so that the child cannot block on a full pipe.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    const QList<QByteArray> lines = said.split('\n');
    // A full reply such as "/", a file name and "0" splits into three parts; an empty one gives a
    // single empty part.
    if (lines.size() != 3)
        return {};
    return {lines[0], QString::fromUtf8(lines[1]), QSettings::Status(lines[2].toInt())};
}

} // namespace

class TestUserHome : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settingsFollowTheHome_data();
    void settingsFollowTheHome();
    void accountHomeWhenHomeIsUnset_data();
    void accountHomeWhenHomeIsUnset();
    void accountWithoutAHomeKeepsNothing();

private:
    QTemporaryDir m_dir;
};

void TestUserHome::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The "config" folder is not made here, so the cases that use it also need the settings code
    // to create it.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("home")));
}

void TestUserHome::settingsFollowTheHome_data()
{
    const QByteArray dir = QFile::encodeName(m_dir.path());
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QByteArray>("homeAfter");
    QTest::addColumn<QString>("settingsFile");
    QTest::newRow("home") << dir + "/home" << Unset << dir + "/home"
                          << m_dir.filePath(QStringLiteral("home/.config/vivelta/week-window.ini"));
    QTest::newRow("config home") << dir + "/home" << dir + "/config" << dir + "/home"
                                 << m_dir.filePath(QStringLiteral("config/vivelta/week-window.ini"));
    // The toolkit would take it from the current folder, which is the data folder.
    QTest::newRow("relative config home ignored")
        << dir + "/home" << QByteArray("config") << dir + "/home"
        << m_dir.filePath(QStringLiteral("home/.config/vivelta/week-window.ini"));
    // The toolkit would make /.config/vivelta: nothing is kept instead.
    QTest::newRow("root folder is no home")
        << QByteArray("/") << Unset << QByteArray("/") << QStringLiteral("/dev/null/vivelta/week-window.ini");
    QTest::newRow("root folder twice") << QByteArray("//") << Unset << QByteArray("//")
                                       << QStringLiteral("/dev/null/vivelta/week-window.ini");
    QTest::newRow("missing folder is no home")
        << dir + "/gone" << Unset << dir + "/gone" << QStringLiteral("/dev/null/vivelta/week-window.ini");
    QTest::newRow("relative home is none")
        << QByteArray("home") << Unset << QByteArray("home") << QStringLiteral("/dev/null/vivelta/week-window.ini");
    QTest::newRow("config home without a home") << QByteArray("/") << dir + "/config" << QByteArray("/")
                                                << m_dir.filePath(QStringLiteral("config/vivelta/week-window.ini"));
}

void TestUserHome::settingsFollowTheHome()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, configHome);
    QFETCH(QByteArray, homeAfter);
    QFETCH(QString, settingsFile);
    const Outcome outcome = settleInChild(home, configHome, ::getuid());
    QCOMPARE(outcome.home, homeAfter);
    QCOMPARE(outcome.settingsFile, settingsFile);
    // /dev/null is a device, so no folder can be made below it: the write must fail with
    // AccessError and leave no file.
    const bool kept = !settingsFile.startsWith(QLatin1String("/dev/null/"));
    QCOMPARE(outcome.status, kept ? QSettings::NoError : QSettings::AccessError);
    QCOMPARE(QFile::exists(settingsFile), kept);
}

void TestUserHome::accountHomeWhenHomeIsUnset_data()
{
    QTest::addColumn<QByteArray>("home");
    QTest::newRow("unset") << Unset;
    QTest::newRow("empty") << QByteArray();
}

// Root without HOME would otherwise keep its settings in /.config/vivelta.
void TestUserHome::accountHomeWhenHomeIsUnset()
{
    QFETCH(QByteArray, home);
    const passwd *account = ::getpwuid(::getuid());
    if (!account || !QFileInfo(QFile::decodeName(account->pw_dir)).isDir() || QByteArray(account->pw_dir) == "/")
        QSKIP("this account has no home folder in the password database");
    // Copied, since a later getpwuid may overwrite the record.
    const QByteArray accountHome = account->pw_dir;
    // The config home lies in the temporary folder, so the settings file is not written into the
    // account's real home.
    const Outcome outcome
        = settleInChild(home, QFile::encodeName(m_dir.filePath(QStringLiteral("config"))), ::getuid());
    QCOMPARE(outcome.home, accountHome);
}

// Debian's nobody has the home /nonexistent: nothing may be made there or at "/".
void TestUserHome::accountWithoutAHomeKeepsNothing()
{
    if (::geteuid() != 0)
        QSKIP("needs root to start as another user");
    const passwd *nobody = ::getpwuid(65534);
    if (!nobody || QFileInfo::exists(QFile::decodeName(nobody->pw_dir)))
        QSKIP("user 65534 has a home folder here");
    // With HOME unset and no usable home in the password database, HOME must still be unset
    // afterwards.
    const Outcome outcome = settleInChild(Unset, Unset, 65534);
    QCOMPARE(outcome.home, Unset);
    QCOMPARE(outcome.settingsFile, QStringLiteral("/dev/null/vivelta/week-window.ini"));
    QCOMPARE(outcome.status, QSettings::AccessError);
}

QTEST_GUILESS_MAIN(TestUserHome)
#include "tst_UserHome.moc"
