#include "ScreenPixels.h"

#include <QPointF>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

// The toolkit scales places about the screen's top-left corner, which both measures share.
struct Scale
{
    QPointF origin;
    qreal ratio;
};

Scale scaleOf(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    return {screen ? QPointF(screen->geometry().topLeft()) : QPointF(), widget->devicePixelRatioF()};
}

QPoint toScreen(const Scale &scale, const QPoint &scaled)
{
    const QPointF screen = (QPointF(scaled) - scale.origin) * scale.ratio + scale.origin;
    return QPoint(qRound(screen.x()), qRound(screen.y()));
}

} // namespace

namespace ScreenPixels {

QRect fromWidget(const QWidget *widget, const QRect &local)
{
    if (local.isEmpty())
        return QRect();
    const Scale scale = scaleOf(widget);
    // The place and the size each rounded, as the toolkit rounds a window's: the window's rectangle
    // is then the one the screen has.
    const QSize size(qRound(local.width() * scale.ratio), qRound(local.height() * scale.ratio));
    return QRect(toScreen(scale, widget->mapToGlobal(local.topLeft())), size);
}

QPoint toWidget(const QWidget *widget, const QPoint &screen)
{
    const Scale scale = scaleOf(widget);
    const QPointF scaled = (QPointF(screen) - scale.origin) / scale.ratio + scale.origin;
    return widget->mapFromGlobal(QPoint(int(std::floor(scaled.x())), int(std::floor(scaled.y()))));
}

} // namespace ScreenPixels
