#include "app/DesktopNotification.h"
#include "app/RemindCommand.h"
#include "app/RunningInstance.h"
#include "app/WeekSession.h"
#include "common/DataFolderBuilder.h"
#include "common/FileHelpers.h"
#include "common/PrivateSessionBus.h"
#include "common/StandInNotifications.h"
#include "model/Clock.h"
#include "storage/FolderLock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include <sys/stat.h>

namespace {

using Sheet = WeekBook::Sheet;

// Both evenings lie half an hour after the 20:00 that init() writes into the settings, so the time
// of day is no obstacle unless a row changes it.
const QDateTime WednesdayEvening(QDate(2026, 12, 16), QTime(20, 30));
const QDateTime SundayEvening(QDate(2026, 12, 20), QTime(20, 30));

// Seven columns describe the calculated week and seven hold its days, so a data row needs fourteen
// fields even when most are empty.
const QByteArray ArchiveHeader = "week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";

// The sheet files' cell for an item's day: row 1, the day's column (1 is Monday).
QPoint dayCell(int day)
{
    return QPoint(day, 1);
}

// What a run leaves of a data folder: every entry with its bytes.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    for (const QFileInfo &info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        entries << info.fileName() + u' ' + QString::fromLatin1(fileBytes(info.filePath()).toHex());
    return entries;
}

// A program holding the folder, in a thread of its own as another process would be: its week read
// from the folder and changed as the test says, nothing saved, answering on the second-start
// channel as the program does.
class RunningProgram
{
public:
    // Returns once the week is read, changed and served: the blocking call waits for the other
    // thread, which is also why the lambda may use the arguments by reference. It must not be made
    // from the context's own thread, where it would wait for itself.
    RunningProgram(const QString &folder, const std::function<void(WeekBook &)> &change)
    {
        // Calls made through this object run in its thread, so the session and the channel created
        // there belong to that thread and its event loop. The loop can then answer while the
        // command under test keeps the test's thread busy.
        m_context.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_context,
            [&] {
                m_session = std::make_unique<WeekSession>(folder);
                m_session->claim();
                m_session->readSheetsAndRunningTotal();
                m_session->readListsAndTotals();
                m_session->book().showRows();
                // The change is applied to a book that is fully read, as a user's edit would be.
                // It is not saved, so the files and the book now differ, which is the difference
                // the tests look for.
                change(m_session->book());
                m_instance = std::make_unique<RunningInstance>();
                // The answer is set before listening starts, so the first request already finds
                // it. It is worked out anew for each request from the session as it is then.
                m_instance->setAnswer(RunningInstance::Request::WeekState,
                                      [this] { return m_session->weekState().answerText(); });
                // The name comes from the identity of the folder's session, so the command can
                // find the program that has this folder open.
                m_listening = m_instance->listen(RunningInstance::nameFor(m_session->identity()));
            },
            Qt::BlockingQueuedConnection);
    }
    // Takes everything down in the thread it was made in, and the thread last. A QThread destroyed
    // while still running would abort the program, hence quit() and then wait().
    ~RunningProgram()
    {
        QThread *home = QCoreApplication::instance()->thread();
        QMetaObject::invokeMethod(
            &m_context,
            [&] {
                // The channel goes before the session, because its answer reads the session.
                m_instance.reset();
                m_session.reset();
                // An object can be moved only from the thread it lives in, so this is done here
                // and not after the thread has ended. The context then belongs to the test's
                // thread, which destroys it.
                m_context.moveToThread(home);
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    // Set in the other thread but read after the blocking call has returned, so no lock is needed.
    bool isListening() const { return m_listening; }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<WeekSession> m_session;
    std::unique_ptr<RunningInstance> m_instance;
    bool m_listening = false;
};

} // namespace

// Lets the function type be a column of the test table. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(std::function<void(WeekBook &)>)

class TestRemindCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void remindsAsTheRulesSay_data();
    void remindsAsTheRulesSay();
    void withoutANotificationServiceFails();
    void notificationIsTheProgramsInPlainText();
    void markupIsEscapedWhereTheServerReadsIt();
    void actionOpensTheWeek_data();
    void actionOpensTheWeek();
    void unansweredActionIsWithdrawn();
    void serverWithoutActionsIsNotWaitedFor();
    void weekThatCannotOpenFails();
    void dryRunSaysWhatWithoutSending_data();
    void dryRunSaysWhatWithoutSending();
    void settingsThatCannotBeReadFail_data();
    void settingsThatCannotBeReadFail();
    void weekThatCannotBeReadFails();
    void runningProgramThatDoesNotTellFails();

private:
    // What a shell would see of one run of the command: its exit code and its two output streams.
    struct Run
    {
        int exitCode;
        QByteArray out;
        QByteArray err;
    };
    // The wait for an action keeps the command's real length unless a test shortens it, so a test
    // with a server that never answers has to pass its own.
    Run remind(bool dryRun = false, int actionWaitMs = RemindCommand::ActionWaitMs);
    // By default the server closes a notification as soon as it is shown, which ends the command's
    // wait for an action at once.
    std::unique_ptr<StandInNotifications> startServer(const QStringList &arguments
                                                      = {QStringLiteral("--then"), QStringLiteral("close")});
    void writeSettings(const QByteArray &text);
    QString data() const { return m_dir->filePath(QStringLiteral("data")); }
    // The record of what was sent on which day. Tests look at whether it exists to see if a run
    // counted as having reminded.
    QString statePath() const { return m_dir->filePath(QStringLiteral("state/vivelta/reminders-sent.ini")); }

    // Made once for all tests, as Qt keeps one connection to the session bus for the whole
    // process; the folder below is new for every row.
    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The folders handed to the opening callback, which stands in for starting the window.
    QStringList m_opened;
};

void TestRemindCommand::initTestCase()
{
    // Before anything reaches the session bus, which is then the test's own.
    m_bus = std::make_unique<PrivateSessionBus>(QStringLiteral(SESSION_BUS_CONF));
    QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->problem()));
    // Qt opens its shared session bus connection at the first use, so this line ties it to the
    // private bus for the rest of the run.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestRemindCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("data")));
    // The command looks for its settings and its record under these two variables, so both must
    // point into the temporary folder before the first run. Otherwise the tests would use the
    // files of the user running them.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("state"))));
    // A complete week without marks is the starting point; tests that need others write their
    // sheets over it.
    DataFolderBuilder().write(data());
    writeSettings("[Reminders]\nenabled=true\ntime=20:00\nsunday=true\n");
    Clock::setNowForTesting([] { return WednesdayEvening; });
    m_opened.clear();
}

void TestRemindCommand::cleanup()
{
    Clock::setNowForTesting({});
    // Removes the folder together with the sent record, so the next row starts as if no reminder
    // had ever gone out.
    m_dir.reset();
}

TestRemindCommand::Run TestRemindCommand::remind(bool dryRun, int actionWaitMs)
{
    const File out(std::tmpfile(), std::fclose);
    const File err(std::tmpfile(), std::fclose);
    // A run that could not be made returns -1, an exit code that no test expects, so the failure
    // cannot pass unnoticed.
    if (!out || !err)
        return {-1, {}, {}};
    const int exitCode = RemindCommand::run(
        data(), dryRun, out.get(), err.get(),
        [this](const QString &folder) {
            m_opened << folder;
            return QString();
        },
        actionWaitMs);
    return {exitCode, contentOf(out.get()), contentOf(err.get())};
}

std::unique_ptr<StandInNotifications> TestRemindCommand::startServer(const QStringList &arguments)
{
    return std::make_unique<StandInNotifications>(QStringLiteral(NOTIFICATION_STANDIN),
                                                  m_dir->filePath(QStringLiteral("server.log")), arguments);
}

// May be called again in a test: mkpath() also succeeds when the folder exists, and the new text
// takes the place of the settings from init().
void TestRemindCommand::writeSettings(const QByteArray &text)
{
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("config/vivelta"))));
    writeFile(m_dir->filePath(QStringLiteral("config/vivelta/reminders.ini")), text);
}

void TestRemindCommand::remindsAsTheRulesSay_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QList<QPoint>>("marks"); // on the Healthy Food sheet's file
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<std::function<void(WeekBook &)>>("running"); // a running program's change
    // The number of times the command runs in a row; the expected summaries are those of all runs
    // together.
    QTest::addColumn<int>("runs");
    QTest::addColumn<QStringList>("sent");

    const QString markToday = QStringLiteral("Nothing marked for today yet");
    const QString endWeek = QStringLiteral("Time to end your week");
    // An empty function means that no program is running, which is different from a program that
    // changes nothing, as in the last row.
    const std::function<void(WeekBook &)> notRunning;
    // Column 3 and row 1, the same cell that dayCell(3) marks in the files: Wednesday.
    const auto markWednesday = [](WeekBook &book) { book.editCell(Sheet::Health, 3, 1, QStringLiteral("Y")); };
    const auto calculate = [](WeekBook &book) {
        book.offerEndOfWeek();
        book.calculate();
    };

    // The mark is on Monday, so the week is not empty, but Wednesday is.
    QTest::newRow("Wednesday 20:30, nothing marked today")
        << WednesdayEvening << QList<QPoint>{dayCell(1)} << QByteArray() << notRunning << 1 << QStringList{markToday};
    QTest::newRow("Wednesday 20:30, today marked")
        << WednesdayEvening << QList<QPoint>{dayCell(3)} << QByteArray() << notRunning << 1 << QStringList{};
    QTest::newRow("Wednesday 19:00, not yet") << QDateTime(QDate(2026, 12, 16), QTime(19, 0)) << QList<QPoint>{}
                                              << QByteArray() << notRunning << 1 << QStringList{};
    // The set time itself counts as reached, so a timer that fires at exactly 20:00 does remind.
    QTest::newRow("Wednesday 20:00, the time itself") << QDateTime(QDate(2026, 12, 16), QTime(20, 0)) << QList<QPoint>{}
                                                      << QByteArray() << notRunning << 1 << QStringList{markToday};
    // Both apply: the week's reminder is the one, and Sunday's own marks count in it.
    QTest::newRow("Sunday 20:30, marks and no Calculate") << SundayEvening << QList<QPoint>{dayCell(1), dayCell(3)}
                                                          << QByteArray() << notRunning << 1 << QStringList{endWeek};
    // The archive has a week calculated today at 20:10, so the week is ended although the sheet
    // still holds its mark.
    QTest::newRow("Sunday 20:30, after a Calculate")
        << SundayEvening << QList<QPoint>{dayCell(1)}
        << ArchiveHeader + "1,2026-12-20,20:10:00,30,kept,Healthy Food,,Y,,,,,,\r\n"
        << notRunning << 1 << QStringList{};
    // The same row dated seven days earlier belongs to the week before and does not end this one.
    QTest::newRow("Sunday 20:30, a Calculate last week only")
        << SundayEvening << QList<QPoint>{dayCell(1)}
        << ArchiveHeader + "1,2026-12-13,19:30:05,30,kept,Healthy Food,,Y,,,,,,\r\n"
        << notRunning << 1 << QStringList{endWeek};
    // Without marks there is no week to end, so Sunday is treated like any other day.
    QTest::newRow("Sunday 20:30, no marks")
        << SundayEvening << QList<QPoint>{} << QByteArray() << notRunning << 1 << QStringList{markToday};
    // The first run records the day, and the second finds the record and stays silent but still
    // succeeds.
    QTest::newRow("a second run the same day")
        << WednesdayEvening << QList<QPoint>{} << QByteArray() << notRunning << 2 << QStringList{markToday};
    QTest::newRow("Sunday, a second run the same day")
        << SundayEvening << QList<QPoint>{dayCell(1)} << QByteArray() << notRunning << 2 << QStringList{endWeek};
    // The files hold no mark today; the running program's book, not saved yet, does.
    QTest::newRow("the running program's unsaved mark")
        << WednesdayEvening << QList<QPoint>{dayCell(1)} << QByteArray()
        << std::function<void(WeekBook &)>(markWednesday) << 1 << QStringList{};
    // The function is converted by name because a table cell must have exactly the type of its
    // column, and a lambda has a type of its own.
    QTest::newRow("the running program without a mark today")
        << WednesdayEvening << QList<QPoint>{dayCell(3)} << QByteArray()
        << std::function<void(WeekBook &)>([](WeekBook &book) { book.editCell(Sheet::Health, 3, 1, QString()); }) << 1
        << QStringList{markToday};
    // The sheet keeps its marks after the Calculate and no archive is on disk yet, so the
    // program's answer is the one source that tells the week is ended.
    QTest::newRow("the running program's Calculate, not saved yet")
        << SundayEvening << QList<QPoint>{dayCell(1), dayCell(7)} << QByteArray()
        << std::function<void(WeekBook &)>(calculate) << 1 << QStringList{};
    QTest::newRow("the running program on Sunday, not calculated")
        << SundayEvening << QList<QPoint>{dayCell(1)} << QByteArray()
        << std::function<void(WeekBook &)>([](WeekBook &) {}) << 1 << QStringList{endWeek};
}

void TestRemindCommand::remindsAsTheRulesSay()
{
    QFETCH(QDateTime, now);
    QFETCH(QList<QPoint>, marks);
    QFETCH(QByteArray, archive);
    QFETCH(std::function<void(WeekBook &)>, running);
    QFETCH(int, runs);
    QFETCH(QStringList, sent);

    Clock::setNowForTesting([now] { return now; });
    DataFolderBuilder builder;
    builder.sheet(QStringLiteral("Hfood.txt"), marks);
    if (!archive.isEmpty())
        builder.file(QStringLiteral("weeks.csv"), archive).file(QStringLiteral("cfig.vtz"), "000030\r\n");
    builder.write(data());
    std::unique_ptr<RunningProgram> program;
    if (running) {
        program = std::make_unique<RunningProgram>(data(), running);
        QVERIFY(program->isListening());
    }
    // Taken after the program has started, so whatever it puts in the folder is in both snapshots
    // and a difference can come from the command alone.
    const QStringList before = snapshot(data());
    const auto server = startServer();
    QVERIFY(server->isReady());

    for (int run = 0; run < runs; ++run) {
        const Run result = remind();
        // The error text is checked before the exit code, so a failing run shows its reason in the
        // test's output.
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QByteArray());
    }
    QCOMPARE(server->summaries(), sent);
    // Read without the lock, and nothing written there.
    QCOMPARE(snapshot(data()), before);
    // The record is written when something was sent and not otherwise; a run with nothing to say
    // must not use up the day's reminder.
    QCOMPARE(QFile::exists(statePath()), !sent.isEmpty());
}

void TestRemindCommand::withoutANotificationServiceFails()
{
    // No server has been started, so nothing on the private bus answers to the notification
    // service. The text after the last colon comes from the bus and is left out of the comparison.
    const Run result = remind();
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.startsWith("vivelta: the reminder was not sent: no notification service answers on the "
                                   "session bus: "),
             result.err.constData());
    // Not remembered as sent: the next run tries again.
    QVERIFY(!QFile::exists(statePath()));
    const auto server = startServer();
    QCOMPARE(remind().exitCode, 0);
    QCOMPARE(server->summaries(), QStringList{QStringLiteral("Nothing marked for today yet")});
}

void TestRemindCommand::notificationIsTheProgramsInPlainText()
{
    Clock::setNowForTesting([] { return SundayEvening; });
    // Four marks on three sheets: 2 healthy at 30, 1 indulgence at -20 and 1 exercise at 50 give
    // 60 - 20 + 50 = 90, shown in the body as 000090.
    DataFolderBuilder()
        .sheet(QStringLiteral("Hfood.txt"), {dayCell(1), dayCell(2)})
        .sheet(QStringLiteral("indsave.txt"), {dayCell(1)})
        .sheet(QStringLiteral("EXEsave.txt"), {dayCell(7)})
        .write(data());
    const auto server = startServer();
    QCOMPARE(remind().exitCode, 0);
    const QList<QJsonObject> shown = server->callsOf(QStringLiteral("Notify"));
    QCOMPARE(shown.size(), 1);
    const QJsonObject notification = shown.first();
    QCOMPARE(notification.value(QLatin1String("app_name")).toString(), QStringLiteral("Vivelta"));
    QCOMPARE(notification.value(QLatin1String("app_icon")).toString(), QStringLiteral("vivelta"));
    QCOMPARE(notification.value(QLatin1String("summary")).toString(), QStringLiteral("Time to end your week"));
    QCOMPARE(notification.value(QLatin1String("body")).toString(),
             QStringLiteral("This week so far: 4 marks (Healthy Food 2, Indulgences 1, Exercises 1), a week score of "
                            "000090. Calculate ends the week."));
    // Actions go over the bus as pairs of key and label. The key "default" stands for a click on
    // the notification itself, so both ways lead to the same action.
    QCOMPARE(notification.value(QLatin1String("actions")).toArray(),
             QJsonArray({"default", "Open the week", "open-week", "Open the week"}));
    const QJsonObject hints = notification.value(QLatin1String("hints")).toObject();
    QCOMPARE(hints.value(QLatin1String("desktop-entry")).toString(), QStringLiteral("org.example.vivelta"));
    // By the notification standard, urgency 1 is normal, and a timeout of -1 leaves the time on
    // screen to the server.
    QCOMPARE(hints.value(QLatin1String("urgency")).toInt(), 1);
    QCOMPARE(notification.value(QLatin1String("expire_timeout")).toInt(), -1);
    // Each kind of reminder has its own entry with the day it was last sent; the kind not sent
    // stays blank.
    QCOMPARE(fileBytes(statePath()), QByteArray("[Sent]\nend-week=2026-12-20\nmark-today=\n"));
}

void TestRemindCommand::markupIsEscapedWhereTheServerReadsIt()
{
    const QString text = QStringLiteral("Beans & <b>rice</b>");
    // A server that reads markup would show the tags as formatting, so they are escaped for it.
    // One that does not would show the escapes themselves, so it gets the text unchanged.
    for (const bool markup : {false, true}) {
        const auto server = startServer(
            {QStringLiteral("--capabilities"), markup ? QStringLiteral("body,body-markup") : QStringLiteral("body")});
        DesktopNotification notification(QDBusConnection::sessionBus());
        QCOMPARE(notification.show(QStringLiteral("Summary"), text, QStringLiteral("Open")), QString());
        const QList<QJsonObject> shown = server->callsOf(QStringLiteral("Notify"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().value(QLatin1String("body")).toString(),
                 markup ? QStringLiteral("Beans &amp; &lt;b&gt;rice&lt;/b&gt;") : text);
        // Both passes use the same log file; without this the second would count the first one's
        // call as well.
        QFile::remove(m_dir->filePath(QStringLiteral("server.log")));
    }
}

void TestRemindCommand::actionOpensTheWeek_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("opened");
    // The value tells the server which action key to report back after showing the notification.
    QTest::newRow("its button") << QStringLiteral("invoke:open-week") << true;
    QTest::newRow("the notification clicked") << QStringLiteral("invoke:default") << true;
    // A key that is not among those sent must not open anything.
    QTest::newRow("an action it never offered") << QStringLiteral("invoke:snooze") << false;
    QTest::newRow("closed") << QStringLiteral("close") << false;
}

void TestRemindCommand::actionOpensTheWeek()
{
    QFETCH(QString, then);
    QFETCH(bool, opened);
    const auto server = startServer({QStringLiteral("--then"), then});
    const Run result = remind();
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(m_opened, opened ? QStringList{data()} : QStringList{});
    // The server has reacted in all these rows, so the command has no notification to withdraw.
    QCOMPARE(server->callsOf(QStringLiteral("CloseNotification")).size(), 0);
}

// A button that nobody would answer any more is taken off the desktop with its notification.
void TestRemindCommand::unansweredActionIsWithdrawn()
{
    // Without arguments the server neither clicks nor closes, so the wait of 200 ms given below
    // runs out.
    const auto server = startServer({});
    QCOMPARE(remind(false, 200).exitCode, 0);
    QCOMPARE(m_opened, QStringList{});
    const QList<QJsonObject> withdrawn = server->callsOf(QStringLiteral("CloseNotification"));
    QCOMPARE(withdrawn.size(), 1);
    // The notification withdrawn must be the one that was shown, so both calls are compared by
    // their id.
    QCOMPARE(withdrawn.first().value(QLatin1String("id")),
             server->callsOf(QStringLiteral("Notify")).first().value(QLatin1String("id")));
}

void TestRemindCommand::serverWithoutActionsIsNotWaitedFor()
{
    // Naming the capabilities leaves out "actions", so no button is offered and there is nothing
    // to wait for.
    const auto server = startServer({QStringLiteral("--capabilities"), QStringLiteral("body")});
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(remind().exitCode, 0);
    // Far less than the ten minutes it would wait for an action.
    QVERIFY(timer.elapsed() < 60000);
    QCOMPARE(server->callsOf(QStringLiteral("Notify")).first().value(QLatin1String("actions")).toArray(), QJsonArray());
}

// The reminder itself goes out and its button is pressed; what fails is the opening. The
// callback's text becomes the error line and the run counts as failed.
void TestRemindCommand::weekThatCannotOpenFails()
{
    const auto server = startServer({QStringLiteral("--then"), QStringLiteral("invoke:open-week")});
    const File out(std::tmpfile(), std::fclose);
    const File err(std::tmpfile(), std::fclose);
    QVERIFY(out && err);
    const int exitCode = RemindCommand::run(data(), false, out.get(), err.get(),
                                            [](const QString &) { return QStringLiteral("no window today"); });
    QCOMPARE(exitCode, 1);
    QCOMPARE(contentOf(err.get()), QByteArray("vivelta: no window today\n"));
}

void TestRemindCommand::dryRunSaysWhatWithoutSending_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("said");
    // No time is given here, so this row also shows that 20:30 is late enough for the built-in
    // time.
    QTest::newRow("due") << QByteArray("[Reminders]\nenabled=true\n") << WednesdayEvening
                         << QByteArray("Would send: Nothing marked for today yet\n"
                                       "  Open the week to mark today's healthy food, indulgences and exercise.\n");
    QTest::newRow("not yet") << QByteArray("[Reminders]\nenabled=true\ntime=21:15\n") << WednesdayEvening
                             << QByteArray("Nothing to send: not yet: the reminders come from 21:15.\n");
    QTest::newRow("off") << QByteArray("[Reminders]\nenabled=false\n") << WednesdayEvening
                         << QByteArray("Nothing to send: reminders are off in %1.\n");
    // Settings that exist but do not mention "enabled" count as off: reminders have to be turned
    // on.
    QTest::newRow("off until turned on") << QByteArray("[Reminders]\ntime=19:00\n") << WednesdayEvening
                                         << QByteArray("Nothing to send: reminders are off in %1.\n");
    // Empty settings tell the test to remove the file, and the message then differs from that of a
    // file that says off.
    QTest::newRow("no settings") << QByteArray() << WednesdayEvening
                                 << QByteArray("Nothing to send: reminders are off: there is no %1 (the Reminders "
                                               "dialog of the Week window makes it).\n");
}

void TestRemindCommand::dryRunSaysWhatWithoutSending()
{
    QFETCH(QByteArray, settings);
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, said);
    const QString settingsPath = m_dir->filePath(QStringLiteral("config/vivelta/reminders.ini"));
    if (settings.isEmpty())
        QVERIFY(QFile::remove(settingsPath));
    else
        writeSettings(settings);
    Clock::setNowForTesting([now] { return now; });
    const auto server = startServer();
    const Run result = remind(true);
    QCOMPARE(result.exitCode, 0);
    // The place of the settings is known only when the test runs, so the table has %1 where the
    // path belongs.
    QCOMPARE(result.out, said.replace("%1", QFile::encodeName(settingsPath)));
    QCOMPARE(result.err, QByteArray());
    // Not one call reached the server, not even a question about its capabilities.
    QCOMPARE(server->calls(), QList<QJsonObject>());
    // A dry run that left a record would silence the real reminder of that day.
    QVERIFY(!QFile::exists(statePath()));
}

void TestRemindCommand::settingsThatCannotBeReadFail_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("said");
    // The file begins with valid settings and is then filled up to over 1 MiB with semicolons, so
    // its size is the one reason to refuse it.
    QTest::newRow("huge") << QStringLiteral("huge") << QByteArray(" is larger than 64 KiB and was not read\n");
    // A FIFO would hang a read that opens it.
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QByteArray(" is not a regular file\n");
    QTest::newRow("folder") << QStringLiteral("folder") << QByteArray(" is not a regular file\n");
}

void TestRemindCommand::settingsThatCannotBeReadFail()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, said);
    const QString path = m_dir->filePath(QStringLiteral("config/vivelta/reminders.ini"));
    // The settings from init() have to go first, since neither a FIFO nor a folder can be made
    // under a name that is taken.
    QVERIFY(QFile::remove(path));
    if (kind == QLatin1String("huge"))
        writeFile(path, "[Reminders]\nenabled=true\n" + QByteArray(1024 * 1024, ';'));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(path));
    const auto server = startServer();
    const Run result = remind();
    // Settings that exist but cannot be read are an error, unlike missing ones, which mean that
    // reminders are off and exit with 0.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, "vivelta: " + QFile::encodeName(path) + said);
    QCOMPARE(server->summaries(), QStringList());
}

void TestRemindCommand::weekThatCannotBeReadFails()
{
    // A sheet file begins with its row count, so "many" stops the reading at the first line. The
    // message names the file and repeats the text that was refused.
    DataFolderBuilder().file(QStringLiteral("Hfood.txt"), "many\r\n8\r\n").write(data());
    const auto server = startServer();
    const Run result = remind();
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err,
             QByteArray("vivelta: the week cannot be read: Hfood.txt: 'many' is not a valid integer "
                        "value\n"));
    QCOMPARE(server->summaries(), QStringList());
}

// A program on the folder that is not reached (an older one, one still starting) is never made up
// for by the files, which lack what it has not saved.
void TestRemindCommand::runningProgramThatDoesNotTellFails()
{
    // Holds the folder as a program would, but opens no channel, so the command sees that the
    // folder is in use and gets no answer.
    FolderLock holder(data());
    QVERIFY(holder.tryLock());
    const auto server = startServer();
    const Run result = remind();
    QCOMPARE(result.exitCode, 1);
    // Failing is better than a reminder based on old files: the user may have marked today in the
    // open window without having saved it.
    QCOMPARE(result.err,
             QByteArray("vivelta: the week cannot be read: Vivelta runs on the data folder and did not "
                        "tell the week as it stands: it may still be starting, or its start-up stopped at a "
                        "damaged file\n"));
    QCOMPARE(server->summaries(), QStringList());
}

// Creates a QCoreApplication without a window system, which is enough for the bus connection and
// the event loop that these tests need.
QTEST_GUILESS_MAIN(TestRemindCommand)
#include "tst_RemindCommand.moc"
