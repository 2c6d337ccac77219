#include "FocusMark.h"

#include <QColor>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace FocusMark {

bool shown(const QWidget &widget)
{
    QStyleOption option;
    option.initFrom(&widget);
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

void draw(QPainter &p, const QRect &r, const QColor &color)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // Each dot is a filled pixel, not a pen's point: at a fractional scale a point on the control's
    // first row or column can fall just outside the screen pixels the control paints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int x = r.left(); x <= r.right(); x += 2) {
        p.fillRect(QRect(x, r.top(), 1, 1), color);
        p.fillRect(QRect(x, r.bottom(), 1, 1), color);
    }
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        p.fillRect(QRect(r.left(), y, 1, 1), color);
        p.fillRect(QRect(r.right(), y, 1, 1), color);
    }
    p.restore();
}

bool isActivationKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.key() == Qt::Key_Space;
}

} // namespace FocusMark
