#include "CommandLine.h"
#include "ShutdownSignals.h"
#include "ToolkitEnvironment.h"
#include "platform/VivApplication.h"
#include "platform/ErrorHandler.h"
#include "storage/DataFolder.h"
#include "ui/Mainform.h"

#include <QSessionManager>
#include <csignal>
#include <cstdlib>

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
    return 0;
}
