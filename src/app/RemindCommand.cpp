/*
 * Decides whether a reminder is due now and sends it. run() goes from the settings to the log of
 * sent reminders, the week and the decision, and stops at the first of them that fails or leaves
 * nothing to do. send() then shows the notification, records it, waits for its action and, when
 * that is taken, calls the opener it was given. Having nothing to send is a success with exit code
 * 0, explained only in a dry run; failures give 1 and a line on err.
 */
#include "RemindCommand.h"

#include "DesktopNotification.h"
#include "RunningInstance.h"
#include "model/Calendar.h"
#include "model/Clock.h"
#include "model/ReminderLog.h"
#include "model/ReminderRules.h"
#include "model/ReminderSettings.h"
#include "storage/FolderLock.h"
#include "storage/ReadOnlyFolder.h"
#include "storage/StoredWeek.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>

#include <memory>
#include <optional>

namespace RemindCommand {

namespace {

// How long the running program has to tell the week or to open its Week window; it answers from
// its event loop, which an open box keeps running too.
constexpr int CallTimeoutMs = 5000;

int fail(std::FILE *err, const QString &message)
{
    std::fprintf(err, "vivelta: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Nothing to send: said only for a dry run.
int nothing(std::FILE *out, bool dryRun, const QString &why)
{
    if (dryRun)
        std::fprintf(out, "Nothing to send: %s.\n", why.toLocal8Bit().constData());
    return 0;
}

// Built from the open folder's descriptor, not from its path, so data has to be open. weekOf() and
// openWeek() must use the same name to reach the same program.
QByteArray instanceName(const ReadOnlyFolder &data)
{
    return RunningInstance::nameFor(FolderLock(data.fd()).identity());
}

// An empty state means that the week could not be read, and error is then what run() reports; the
// test is on state, not on error.
struct Week
{
    std::optional<WeekState> state;
    QString error;
};

// The week as it stands: the running program's, marks not yet saved included, or else the one the
// folder's files hold. A running program that does not tell it is never made up for by the files,
// which lack what it has not saved.
Week weekOf(ReadOnlyFolder &data, const QDate &monday)
{
    // With no other holder of the lock there are no unsaved marks to ask for, so the files tell
    // the whole week.
    if (!FolderLock(data.fd()).isHeldByAnother()) {
        const StoredWeek::Read stored = StoredWeek::read(data, monday);
        return {stored.week, stored.error};
    }
    const std::optional<QByteArray> answer
        = RunningInstance::call(instanceName(data), CallTimeoutMs, RunningInstance::Request::WeekState);
    std::optional<WeekState> week = answer ? WeekState::fromAnswerText(*answer) : std::nullopt;
    if (!week)
        return {std::nullopt,
                QStringLiteral("Vivelta runs on the data folder and did not tell the week as it stands: it may still "
                               "be starting, or its start-up stopped at a damaged file")};
    // The program's answer is completed with the calculation time from the archive. When that
    // cannot be read the week counts as unreadable, rather than passing for one not yet
    // calculated.
    const StoredWeek::Read archive = StoredWeek::calculation(data, monday);
    if (!archive.week)
        return {std::nullopt, archive.error};
    week->addCalculation(archive.week->calculatedAt);
    return {week, QString()};
}

// The settings, or the exit code when there is nothing to do with them.
std::optional<ReminderSettings> settingsFor(bool dryRun, std::FILE *out, std::FILE *err, int &exitCode)
{
    const QString path = ReminderSettings::path();
    // Each return without settings leaves its exit code here: 0 when reminders are off, 1 when the
    // file cannot be used.
    exitCode = 0;
    if (path.isEmpty()) {
        exitCode = nothing(out, dryRun,
                           QStringLiteral("reminders are off: there is no settings folder (set HOME or "
                                          "XDG_CONFIG_HOME)"));
        return std::nullopt;
    }
    const ReminderSettings::Loaded loaded = ReminderSettings::load(path);
    if (loaded.state == SmallIniFile::State::Missing) {
        exitCode = nothing(out, dryRun,
                           QStringLiteral("reminders are off: there is no %1 (the Reminders dialog of the Week window "
                                          "makes it)")
                               .arg(path));
        return std::nullopt;
    }
    if (loaded.state != SmallIniFile::State::Read) {
        exitCode = fail(err, SmallIniFile::problem(loaded.state, path));
        return std::nullopt;
    }
    // Problems within a readable file are told but do not stop the reminder; the settings as
    // loaded are used.
    for (const QString &problem : loaded.problems)
        std::fprintf(err, "vivelta: %s: %s\n", path.toLocal8Bit().constData(), problem.toLocal8Bit().constData());
    if (!loaded.settings.enabled) {
        exitCode = nothing(out, dryRun, QStringLiteral("reminders are off in %1").arg(path));
        return std::nullopt;
    }
    return loaded.settings;
}

// Sends it and waits for its action; the exit code.
int send(ReminderRules::Kind kind, const WeekState &week, const QDate &today, const QString &logPath,
         const ReminderRules::Sent &sent, const QString &folder, std::FILE *err, const WeekOpener &opener,
         int actionWaitMs)
{
    // QtDBus delivers the server's answers through an event loop.
    std::unique_ptr<QCoreApplication> application;
    // Static because QCoreApplication keeps references to argc and argv, which must stay valid as
    // long as it lives.
    static int argc = 1;
    static char name[] = "vivelta";
    static char *argv[] = {name, nullptr};
    // Qt allows one application object at a time, so one that exists already is used.
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);

    DesktopNotification notification(QDBusConnection::sessionBus());
    if (const QString problem = notification.show(ReminderRules::summary(kind), ReminderRules::body(kind, week),
                                                  ReminderRules::actionLabel());
        !problem.isEmpty())
        return fail(err, QStringLiteral("the reminder was not sent: %1").arg(problem));
    // Recorded before the wait, which can last long: if the process ended during it, a later run
    // could otherwise send the same reminder again.
    if (const QString problem = ReminderLog::save(logPath, ReminderRules::afterSending(sent, kind, today));
        !problem.isEmpty())
        return fail(err, QStringLiteral("the reminder was sent, but it may come again: %1").arg(problem));
    if (!notification.offersActions())
        return 0;
    switch (notification.waitForAction(actionWaitMs)) {
    case DesktopNotification::Outcome::Action:
        if (const QString problem = opener(folder); !problem.isEmpty())
            return fail(err, problem);
        break;
    case DesktopNotification::Outcome::TimedOut:
        notification.withdraw();
        break;
    case DesktopNotification::Outcome::Closed:
    case DesktopNotification::Outcome::ServiceGone:
        break;
    }
    return 0;
}

} // namespace

// Asks a running program first, and starts a new one only when that fails. The new process gets
// folder as its working directory, because the program reads its data from where it starts. It
// needs an application object, as send() provides, for the path of the executable. An empty text
// after a start means that the process was started, not that its window is open.
QString openWeek(const QString &folder)
{
    const ReadOnlyFolder data(folder);
    if (data.isOpen() && RunningInstance::ring(instanceName(data), CallTimeoutMs, RunningInstance::Request::Week))
        return QString();
    // As a start of its own, which finds and rings a program that has started meanwhile.
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--week")}, folder))
        return QStringLiteral("the Week window could not be opened: %1 cannot be started")
            .arg(QCoreApplication::applicationFilePath());
    return QString();
}

int run(const QString &folder, bool dryRun, std::FILE *out, std::FILE *err, const WeekOpener &opener, int actionWaitMs)
{
    int exitCode = 0;
    // Checked first, so that with reminders off the data folder is not even opened.
    const std::optional<ReminderSettings> settings = settingsFor(dryRun, out, err, exitCode);
    if (!settings)
        return exitCode;
    const QString logPath = ReminderLog::path();
    if (logPath.isEmpty())
        return fail(err,
                    QStringLiteral("there is no state folder to remember the reminders sent in (set HOME or "
                                   "XDG_STATE_HOME)"));
    // A missing log is normal and means that nothing has been recorded yet. Another failure stops
    // the run, since without the log a reminder could be sent twice.
    const ReminderLog::Loaded log = ReminderLog::load(logPath);
    if (log.state != SmallIniFile::State::Read && log.state != SmallIniFile::State::Missing)
        return fail(err, SmallIniFile::problem(log.state, logPath));

    ReadOnlyFolder data(folder);
    if (!data.isOpen())
        return fail(err, QStringLiteral("Cannot open folder %1").arg(folder));
    if (data.isRemoved())
        return fail(err, QStringLiteral("Cannot open folder %1: it no longer exists").arg(folder));
    // Read once for the week, the decision and the log, so that a run across midnight cannot mix
    // two days.
    const QDateTime now = Clock::now();
    const Week week = weekOf(data, mondayOf(now.date()));
    if (!week.state)
        return fail(err, QStringLiteral("the week cannot be read: %1").arg(week.error));

    const ReminderRules::Decision decision = ReminderRules::decide(*settings, now, *week.state, log.sent);
    if (decision.kind == ReminderRules::Kind::None)
        return nothing(out, dryRun, decision.why);
    // A dry run ends before send(), so nothing is recorded and the real reminder can still come.
    if (dryRun) {
        std::fprintf(out, "Would send: %s\n  %s\n", ReminderRules::summary(decision.kind).toLocal8Bit().constData(),
                     ReminderRules::body(decision.kind, *week.state).toLocal8Bit().constData());
        return 0;
    }
    return send(decision.kind, *week.state, now.date(), logPath, log.sent, folder, err, opener, actionWaitMs);
}

} // namespace RemindCommand
