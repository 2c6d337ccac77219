#include "CommandLine.h"
#include "ShutdownSignals.h"
#include "VivApplication.h"
#include "platform/ErrorHandler.h"
#include "ui/Mainform.h"

#include <QScreen>
#include <QSessionManager>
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

void centreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (const auto exitCode = CommandLine::answer(argc, argv))
        return *exitCode;
    VivApplication app(argc, argv);
    ShutdownSignals shutdownSignals;

    TForm1 form;
    Form1 = &form;
    app.guard([&] { form.FormCreate(); });
    // A start-up error is shown before the window; the window opens once the box is closed.
    app.showPendingErrors();

    QObject::connect(&shutdownSignals, &ShutdownSignals::shutdownRequested, &form, &QWidget::close);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager &) { form.close(); });
    std::atexit(saveOnExit);

    centreOnScreen(form);
    form.show();
    app.exec();

    form.hide();
    app.guard([&] { form.FormDestroy(); });
    app.showPendingErrors();
    Form1 = nullptr;
    return 0;
}
