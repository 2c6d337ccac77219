// Preloaded into a program (LD_PRELOAD) to stop it at the same point whatever the machine is
// doing, for counts of instructions under callgrind. The program itself is not changed: the
// preload works alike for Vivelta and the bare window.
//   by default: the program ends right after its first window has been painted whole and handed
//     to the X server (start to first frame);
//   VIVELTA_AT_FIRST_FRAME=close: the counts are zeroed there and the window is asked to close,
//     as a window manager asks, so that what is counted is the close request to the process's end.
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWindow>

#include <cstdio>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS // run without callgrind, there is nothing to zero
#endif

namespace {

class FirstFrame : public QObject
{
public:
    using QObject::QObject;

protected:
    // The first exposure of a top-level window paints it and flushes it to the server inside the
    // window's own event handler, which is run here so that the stop comes right after it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        auto *window = static_cast<QWindow *>(watched);
        if (!window->isTopLevel() || !window->isExposed())
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        watched->event(event);
        if (qgetenv("VIVELTA_AT_FIRST_FRAME") == "close") {
            CALLGRIND_ZERO_STATS;
            QMetaObject::invokeMethod(window, &QWindow::close, Qt::QueuedConnection);
            return true;
        }
        std::fflush(nullptr);
        ::_exit(0);
    }
};

void installFirstFrame()
{
    auto *app = QCoreApplication::instance();
    app->installEventFilter(new FirstFrame(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrame)
