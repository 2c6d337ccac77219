#include "platform/ColorButton.h"

#include "ButtonAccessible.h"
#include "platform/FocusMark.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace {

bool isEnterKey(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

ColorButton::ColorButton(QWidget *parent)
    : QAbstractButton(parent)
{
    ButtonAccessible::install();
    setFocusPolicy(Qt::TabFocus);
}

void ColorButton::setColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    update();
}

void ColorButton::setBevelSize(int size)
{
    if (size == FBevelSize)
        return;
    FBevelSize = size;
    update();
}

void ColorButton::setFontStyle(TFontStyle style)
{
    if (style == FFontStyle)
        return;
    FFontStyle = style;
    update();
}

void ColorButton::setTextColor(TColor color)
{
    QPalette pal = palette();
    const QColor c = Colors::toQColor(color);
    if (pal.color(QPalette::ButtonText) == c)
        return;
    pal.setColor(QPalette::ButtonText, c);
    setPalette(pal);
    update();
}

QSize ColorButton::sizeHint() const
{
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    return caption + QSize(2 * FBevelSize + 12, 2 * FBevelSize + 6);
}

bool ColorButton::event(QEvent *e)
{
    // The accelerator clicks at once rather than through the base class's timed press animation.
    if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(e)->isAmbiguous()) {
        if (isEnabled())
            click();
        return true;
    }
    return QAbstractButton::event(e);
}

void ColorButton::keyPressEvent(QKeyEvent *e)
{
    if (!isEnterKey(e)) {
        QAbstractButton::keyPressEvent(e);
        return;
    }
    if (!e->isAutoRepeat())
        setDown(true);
    e->accept();
}

// Enter clicks on its release, as Space does.
void ColorButton::keyReleaseEvent(QKeyEvent *e)
{
    if (!isEnterKey(e)) {
        QAbstractButton::keyReleaseEvent(e);
        return;
    }
    e->accept();
    if (e->isAutoRepeat() || !isDown())
        return;
    setDown(false);
    click();
}

void ColorButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Colors::toQColor(FColor));
    const QColor light = Colors::toQColor(Colors::lighten(FColor));
    const QColor dark = Colors::toQColor(Colors::darken(FColor));
    if (isDown())
        drawBevel(p, dark, light);
    else
        drawBevel(p, light, dark);
    drawCaption(p);
    // Reached by the keyboard: a dotted rectangle in the caption's colour, one pixel inside the bevel.
    if (FocusMark::shown(*this)) {
        const int inset = FBevelSize + 1;
        FocusMark::draw(p, rect().adjusted(inset, inset, -inset, -inset),
                        palette().color(QPalette::ButtonText));
    }
}

// Nested one-pixel frames; the top and left edges stop short of the far corners.
void ColorButton::drawBevel(QPainter &p, const QColor &topLeft, const QColor &bottomRight) const
{
    const int w = width();
    const int h = height();
    for (int i = 0; i < FBevelSize; ++i) {
        p.fillRect(QRect(i, h - 1 - i, w - 2 * i, 1), bottomRight);
        p.fillRect(QRect(w - 1 - i, i, 1, h - 2 * i), bottomRight);
        p.fillRect(QRect(i, i, w - 2 * i - 1, 1), topLeft);
        p.fillRect(QRect(i, i, 1, h - 2 * i - 1), topLeft);
    }
}

void ColorButton::drawCaption(QPainter &p) const
{
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    QRect r = rect().adjusted(FBevelSize, FBevelSize, -FBevelSize, -FBevelSize);
    if (isDown())
        r.translate(1, 1);
    p.setFont(font());
    if (!isEnabled()) {
        // Engraved: a white highlight below and right of the text in the face's darker shade.
        p.setPen(Qt::white);
        p.drawText(r.translated(1, 1), flags, text());
        p.setPen(Colors::toQColor(Colors::darken(FColor)));
        p.drawText(r, flags, text());
        return;
    }
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(r, flags, text());
}
