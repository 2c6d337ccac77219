#include "DayLabel.h"

#include "pages/DayLabelAccessible.h"
#include "platform/FocusMark.h"

#include <QKeyEvent>
#include <QPainter>

DayLabel::DayLabel(QWidget *parent)
    : QLabel(parent)
{
    DayLabelAccessible::install();
    // Tab only: a click or double-click leaves the focus where it was, as it always has.
    setFocusPolicy(Qt::TabFocus);
}

void DayLabel::activate()
{
    emit activated();
}

void DayLabel::keyPressEvent(QKeyEvent *event)
{
    if (!FocusMark::isActivationKey(*event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        activate();
}

void DayLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!FocusMark::shown(*this))
        return;
    QPainter p(this);
    FocusMark::draw(p, rect(), palette().color(QPalette::WindowText));
}
