// Preloaded into a program (LD_PRELOAD) to stop it at the same point whatever the machine is
// doing, for counts of instructions under callgrind. The program itself is not changed: the
// preload works alike for Vivelta and the bare window.
//   by default: the program ends right after its first window has been painted whole and handed
//     to the X server (start to first frame);
//   VIVELTA_AT_FIRST_FRAME=close: the counts are zeroed there and the window is closed through its
//     close event, where a window manager's request also ends, so that what is counted is the
//     close to the process's end.
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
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
    // A top-level window paints and flushes to the server inside its own handler of an exposure or
    // of an update request; the handler is run here so that the stop comes right after the first
    // one that painted the exposed window. (An exposure can come before the window has a size, and
    // then paints nothing.)
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++m_paints;
            return false;
        }
        if ((event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest) || !watched->isWindowType())
            return false;
        auto *window = static_cast<QWindow *>(watched);
        if (!window->isTopLevel())
            return false;
        const int paintsBefore = m_paints;
        watched->event(event);
        if (!window->isExposed() || m_paints == paintsBefore)
            return true;
        QCoreApplication::instance()->removeEventFilter(this);
        if (qgetenv("VIVELTA_AT_FIRST_FRAME") == "close") {
            CALLGRIND_ZERO_STATS;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() == window)
                    QMetaObject::invokeMethod(widget, &QWidget::close, Qt::QueuedConnection);
            }
            return true;
        }
        std::fflush(nullptr);
        ::_exit(0);
    }

private:
    int m_paints = 0;
};

void installFirstFrame()
{
    auto *app = QCoreApplication::instance();
    app->installEventFilter(new FirstFrame(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrame)
