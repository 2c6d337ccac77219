#include "CommandLine.h"
#include "RunningInstance.h"
#include "ScreenFit.h"
#include "ShutdownSignals.h"
#include "ToolkitEnvironment.h"
#include "model/AppError.h"
#include "platform/VivApplication.h"
#include "platform/ErrorHandler.h"
#include "storage/DataFolder.h"
#include "storage/FolderLock.h"
#include "storage/FileOps.h"
#include "storage/FolderNote.h"
#include "storage/SaveJournal.h"
#include "ui/Mainform.h"

#include <QDir>
#include <QSessionManager>
#include <QFile>
#include <csignal>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The data folder as the program found it at start, held open for the note it may leave.
FileOps::Fd &startFolder()
{
    static FileOps::Fd folder;
    return folder;
}

DataFolder *dataFolder = nullptr;

// What the user did not see of this run goes to stderr and into the folder's note, which the next
// start shows: versions kept because another program changed a file, a save that failed when
// no box could open any more (already written to stderr), and for any save that failed, every file
// and why, and where what it would have saved is kept. True when a save failed.
bool leaveWord(const QStringList &unshownErrors)
{
    QStringList lines;
    if (dataFolder) {
        for (const QString &notice : dataFolder->takeNotices()) {
            std::fprintf(stderr, "Vivelta: %s\n", qPrintable(notice));
            lines << notice;
        }
    }
    for (const QString &error : unshownErrors)
        lines << QStringLiteral("The last save did not finish: %1").arg(VivApplication::errorText(error));
    const QStringList failure = dataFolder ? dataFolder->takeFailureReport() : QStringList();
    for (const QString &line : failure) {
        std::fprintf(stderr, "Vivelta: %s\n", qPrintable(line));
        lines << line;
    }
    FolderNote note(startFolder().get());
    if (!note.add(lines))
        std::fprintf(stderr, "Vivelta: The note for the next start (%s) could not be written: %s\n",
                     qPrintable(FolderNote::FileName), qPrintable(note.error()));
    std::fflush(stderr);
    return !failure.isEmpty();
}

// Qt ends the process with exit() when the display connection is lost, with no window event:
// the data still reaches the files then, since the window's controls are all still alive.
void saveOnExit()
{
    if (!Form1 || Form1->shutdownDone())
        return;
    QStringList errors;
    ErrorHandler::setSink([&errors](const QString &message) {
        std::fprintf(stderr, "Vivelta: %s\n", qPrintable(VivApplication::errorText(message)));
        errors << message;
    });
    ErrorHandler::guard([] { Form1->FormDestroy(); });
    ErrorHandler::setSink({});
    leaveWord(errors);
}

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

// A save or a restore that a kill cut short is finished or undone before anything is read, and
// before the clean-up of leftovers could take the new files its journal names. The message of a
// failure, or an empty text.
QString finishCutShortSave(int folder)
{
    if (folder < 0)
        return QString(); // the reads report a folder that cannot be opened
    try {
        SaveJournal(folder).recover();
    } catch (const AppError &e) {
        return e.message();
    }
    return QString();
}

// The word the last run left, shown once.
void showNote(VivApplication &app, int folder)
{
    if (folder < 0)
        return;
    FolderNote note(folder);
    const QString text = note.text();
    if (text.isEmpty())
        return;
    app.showErrorBox(QStringLiteral("Vivelta"), text);
    if (!app.quitRequested())
        note.remove();
}

} // namespace

int main(int argc, char *argv[])
{
    if (const auto exitCode = CommandLine::answer(argc, argv))
        return *exitCode;
    // Past a file-size limit a write must fail and be reported; the signal would kill the program
    // in the middle of its save.
    std::signal(SIGXFSZ, SIG_IGN);
    // A closed stderr or a lost display connection must end in an error to report, never in a
    // death without the save.
    std::signal(SIGPIPE, SIG_IGN);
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
    FolderLock lock(QDir::currentPath());
    const QByteArray instanceName = RunningInstance::nameFor(lock.identity());
    if (!lock.tryLock()) {
        if (lock.problem().isEmpty() && RunningInstance::ring(instanceName, RingTimeoutMs))
            return 0;
        const QString refusal = lock.problem().isEmpty()
            ? QStringLiteral("Vivelta is already running with the data in this folder.")
            : lock.problem();
        std::fprintf(stderr, "Vivelta: %s\n", qPrintable(refusal));
        app.showErrorBox(QStringLiteral("Vivelta"), refusal);
        return 1;
    }
    RunningInstance runningInstance;
    // A second start then fails safe, saying the folder is in use; the holder tells why.
    if (!runningInstance.listen(instanceName) && !runningInstance.problem().isEmpty())
        std::fprintf(stderr, "Vivelta: %s\n", qPrintable(runningInstance.problem()));
    startFolder() = FileOps::Fd(::open(QFile::encodeName(QDir::currentPath()).constData(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (const QString problem = finishCutShortSave(startFolder().get()); !problem.isEmpty()) {
        // Reading now could take some files of the last save and not others.
        app.showErrorBox(QStringLiteral("Vivelta"), problem);
        return 1;
    }
    showNote(app, startFolder().get());
    auto folder = std::make_unique<DataFolder>();
    folder->removeLeftovers();
    dataFolder = folder.get();

    TForm1 form(std::move(folder));
    Form1 = &form;
    std::atexit(saveOnExit);
    QObject::connect(&shutdownSignals, &ShutdownSignals::shutdownRequested, &form, &QWidget::close);
    QObject::connect(&runningInstance, &RunningInstance::raiseRequested, &form, [&form] { bringToFront(form); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager &) { form.close(); });

    ErrorHandler::guard([&] { form.FormCreate(); });
    // A start-up error is shown before the window; the window opens once the box is closed.
    app.showPendingErrors();
    if (!app.quitRequested()) {
        form.placeOnScreen();
        form.show();
        app.exec();
    }

    form.hide();
    ErrorHandler::guard([&] { form.FormDestroy(); });
    app.showPendingErrors();
    const bool saveFailed = leaveWord(app.unshownErrors());
    Form1 = nullptr;
    dataFolder = nullptr;
    return app.unshownErrors().isEmpty() && !saveFailed ? 0 : 1;
}
