#include "CommandLine.h"
#include "ShutdownSignals.h"
#include "ToolkitEnvironment.h"
#include "model/AppError.h"
#include "platform/VivApplication.h"
#include "platform/ErrorHandler.h"
#include "storage/DataFolder.h"
#include "storage/FileOps.h"
#include "storage/SaveJournal.h"
#include "ui/Mainform.h"

#include <QAccessible>
#include <QClipboard>
#include <QSessionManager>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Qt ends the process with exit() when the display connection is lost, with no window event:
// the data still reaches the files then, since the window's controls are all still alive.
void saveOnExit()
{
    if (!Form1 || Form1->shutdownDone())
        return;
    ErrorHandler::setSink({});
    ErrorHandler::guard([] { Form1->FormDestroy(); });
}

// Once the files are written, the rest of an ordinary exit takes the window's few hundred
// controls and the toolkit apart, which the system does at once when the process ends. The
// toolkit's own ending is still needed when it has something to hand over: text we own on the
// clipboard goes to the desktop's clipboard keeper, and a session manager or a screen reader is
// told that we leave.
bool teardownCanBeSkipped()
{
#ifdef VIVELTA_FULL_TEARDOWN
    return false; // the leak checker reads what the whole teardown leaves
#else
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return !clipboard->ownsClipboard() && !clipboard->ownsSelection() && !QAccessible::isActive()
        && !qEnvironmentVariableIsSet("SESSION_MANAGER");
#endif
}

// A save or a restore that a kill cut short is finished or undone before anything is read, and
// before the clean-up of leftovers could take the new files its journal names. The message of a
// failure, or an empty text.
QString finishCutShortSave()
{
    const QByteArray path = QFile::encodeName(QDir::currentPath());
    const FileOps::Fd folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return QString(); // the reads report a folder that cannot be opened
    try {
        SaveJournal(folder.get()).recover();
    } catch (const AppError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

int main(int argc, char *argv[])
{
    if (const auto exitCode = CommandLine::answer(argc, argv))
        return *exitCode;
    // Past a file-size limit a write must fail and be reported; the signal would kill the program
    // in the middle of its save.
    std::signal(SIGXFSZ, SIG_IGN);
    ToolkitEnvironment toolkitEnvironment;
    VivApplication app(argc, argv);
    toolkitEnvironment.restore();
    // From here on SIGTERM, SIGHUP and SIGINT end the program by its ordinary path, whatever it is
    // doing: an open error box closes, and what the program holds is saved.
    ShutdownSignals shutdownSignals;
    QObject::connect(&shutdownSignals, &ShutdownSignals::shutdownRequested, &app, &VivApplication::requestQuit);

    auto folder = std::make_unique<DataFolder>();
    // Two programs on one folder would each write back their own view of it at the end.
    if (!folder->lock()) {
        app.showErrorBox(QStringLiteral("Vivelta"),
                         QStringLiteral("Vivelta is already running with the data in this folder."));
        return 1;
    }
    if (const QString problem = finishCutShortSave(); !problem.isEmpty()) {
        // Reading now could take some files of the last save and not others.
        app.showErrorBox(QStringLiteral("Vivelta"), problem);
        return 1;
    }
    folder->removeLeftovers();

    TForm1 form(std::move(folder));
    Form1 = &form;
    std::atexit(saveOnExit);
    QObject::connect(&shutdownSignals, &ShutdownSignals::shutdownRequested, &form, &QWidget::close);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager &) { form.close(); });

    app.guard([&] { form.FormCreate(); });
    // A start-up error is shown before the window; the window opens once the box is closed.
    app.showPendingErrors();
    if (!app.quitRequested()) {
        form.placeOnScreen();
        form.show();
        app.exec();
    }

    form.hide();
    app.guard([&] { form.FormDestroy(); });
    app.showPendingErrors();
    Form1 = nullptr;
    if (teardownCanBeSkipped()) {
        std::fflush(nullptr);
        ::_exit(0);
    }
    return 0;
}
