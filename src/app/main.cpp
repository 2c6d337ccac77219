#include "CommandLine.h"
#include "RunningInstance.h"
#include "ScreenFit.h"
#include "ShutdownSignals.h"
#include "ToolkitEnvironment.h"
#include "UserHome.h"
#include "WeekSession.h"
#include "WeekWindowOpener.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "pages/MainWindow.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSessionManager>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace {

// How long a second start waits for the program holding its folder to answer; that program
// answers from its event loop, which an open error box keeps running too.
constexpr int RingTimeoutMs = 5000;

// The window the user last saw of the program: an open box, or else the main window once shown.
void bringToFront(QWidget &form)
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = &form;
    if (!window->isVisible())
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

// How often a second start looks again for the program holding its folder while none answers.
constexpr int RetryPauseMs = 20;

// A start on a folder another program holds calls that program and ends, with the exit code
// returned. The holder may not be listening yet (the other start of a double click has only just
// taken the folder) or be about to end: the call is tried again until the time is up, and when
// the folder comes free meanwhile, nothing is returned and this start goes on as its holder.
std::optional<int> callTheHolder(VivApplication &app, WeekSession &session, const QByteArray &name, bool weekWanted)
{
    const QDeadlineTimer deadline(RingTimeoutMs);
    while (session.lockProblem().isEmpty()) {
        if (RunningInstance::ring(name, int(deadline.remainingTime()),
                                  weekWanted ? RunningInstance::Request::Week : RunningInstance::Request::Raise))
            return 0;
        if (deadline.hasExpired())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(RetryPauseMs));
        if (session.claim())
            return std::nullopt;
    }
    const QString refusal = session.lockProblem().isEmpty()
        ? QStringLiteral("Vivelta is already running with the data in this folder.")
        : session.lockProblem();
    std::fprintf(stderr, "Vivelta: %s\n", qPrintable(refusal));
    app.showErrorBox(QStringLiteral("Vivelta"), refusal);
    return 1;
}

// The word the last run left, shown once.
void showNote(VivApplication &app, WeekSession &session)
{
    const QString text = session.note();
    if (text.isEmpty())
        return;
    app.showErrorBox(QStringLiteral("Vivelta"), text);
    if (!app.quitRequested())
        session.dropNote();
}

} // namespace

int main(int argc, char *argv[])
{
    if (const auto exitCode = CommandLine::answer(argc, argv))
        return *exitCode;
    const bool weekWanted = CommandLine::request(argc, argv) == CommandLine::Request::Week;
    // Past a file-size limit a write must fail and be reported; the signal would kill the program
    // in the middle of its save.
    std::signal(SIGXFSZ, SIG_IGN);
    // A closed stderr or a lost display connection must end in an error to report, never in a
    // death without the save.
    std::signal(SIGPIPE, SIG_IGN);
    // Before the display connection, which finds its authority in the home folder.
    UserHome::settle();
    ToolkitEnvironment toolkitEnvironment;
    const std::unique_ptr<VivApplication> application = ScreenFit::makeApplication(argc, argv, toolkitEnvironment);
    VivApplication &app = *application;
    toolkitEnvironment.restore();
    // From here on SIGTERM, SIGHUP and SIGINT end the program by its ordinary path, whatever it is
    // doing: an open error box closes, and what the program holds is saved.
    ShutdownSignals shutdownSignals;
    QObject::connect(&shutdownSignals, &ShutdownSignals::shutdownRequested, &app, &VivApplication::requestQuit);

    // Two programs on one folder would each write back their own view of it at the end: a second
    // start brings the first one's window forward and ends, having read and written nothing. Only
    // when the first cannot be reached is the user told why nothing seems to happen.
    WeekSession session(QDir::currentPath());
    const QByteArray instanceName = RunningInstance::nameFor(session.identity());
    if (!session.claim()) {
        if (const std::optional<int> exitCode = callTheHolder(app, session, instanceName, weekWanted))
            return *exitCode;
    }
    RunningInstance runningInstance;
    // A second start then fails safe, saying the folder is in use; the holder tells why.
    if (!runningInstance.listen(instanceName) && !runningInstance.problem().isEmpty())
        std::fprintf(stderr, "Vivelta: %s\n", qPrintable(runningInstance.problem()));
    // A save or a restore that a kill cut short is finished or undone before anything is read, and
    // before the clean-up of leftovers could take the new files its journal names.
    if (const QString problem = session.finishCutShortSave(); !problem.isEmpty()) {
        // Reading now could take some files of the last save and not others.
        app.showErrorBox(QStringLiteral("Vivelta"), problem);
        return 1;
    }
    showNote(app, session);
    session.removeLeftovers();

    MainWindow form(session.book());
    WeekWindowOpener weekWindow(form, &session);
    QObject::connect(&shutdownSignals, &ShutdownSignals::shutdownRequested, &form, &QWidget::close);
    QObject::connect(&runningInstance, &RunningInstance::raiseRequested, &form, [&form] { bringToFront(form); });
    QObject::connect(&runningInstance, &RunningInstance::weekRequested, &form, [&form, &weekWindow] {
        // An open box keeps the user's attention: it comes forward, and the Week window waits.
        if (QApplication::activeModalWidget())
            bringToFront(form);
        else
            weekWindow.open();
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager &) { form.close(); });

    const bool weekRead = ErrorHandler::guard([&] {
        form.FormCreate({[&] { session.readSheetsAndRunningTotal(); }, [&] { session.readListsAndTotals(); }});
    });
    // A reminder asks for the week once it is read whole: a start-up that stopped at a file left the
    // book with part of it, which a reminder would take for the week.
    if (weekRead)
        runningInstance.setAnswer(RunningInstance::Request::WeekState,
                                  [&session] { return session.weekState().answerText(); });
    // A start-up error is shown before the window; the window opens once the box is closed.
    app.showPendingErrors();
    session.closeAtProcessExit();
    if (!app.quitRequested()) {
        form.placeOnScreen();
        form.show();
        // Asked for, or open when the program last closed: the Week window opens beside.
        if (weekWanted || WeekWindowOpener::wasOpen())
            weekWindow.open();
        app.exec();
    }

    form.hide();
    ErrorHandler::guard([&] { session.close(); });
    app.showPendingErrors();
    const bool saveFailed = session.leaveWord(app.unshownErrors());
    return app.unshownErrors().isEmpty() && !saveFailed ? 0 : 1;
}
