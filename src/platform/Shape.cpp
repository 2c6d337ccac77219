#include "Shape.h"

#include <QEvent>
#include <QPainter>

Shape::Shape(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Shape::setBrushColor(TColor color)
{
    if (color == m_brushColor)
        return;
    m_brushColor = color;
    update();
}

void Shape::setFillsParent(bool fills)
{
    if (fills == m_fillsParent || !parentWidget())
        return;
    m_fillsParent = fills;
    if (fills) {
        parentWidget()->installEventFilter(this);
        setGeometry(parentWidget()->rect());
    } else {
        parentWidget()->removeEventFilter(this);
    }
}

bool Shape::eventFilter(QObject *watched, QEvent *event)
{
    if (m_fillsParent && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    if (r.width() <= 2 || r.height() <= 2) {
        p.fillRect(r, Qt::black);
        return;
    }
    // The outline and the inside are each painted once: a page's shape covers the whole page.
    const QRect inside = r.adjusted(1, 1, -1, -1);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
    p.fillRect(QRect(r.left(), inside.top(), 1, inside.height()), Qt::black);
    p.fillRect(QRect(r.right(), inside.top(), 1, inside.height()), Qt::black);
    p.fillRect(inside, Colors::toQColor(m_brushColor));
}
