#include "controls/KeyPanel.h"

#include "controls/KeyPanelAccessible.h"

#include <QKeyEvent>
#include <QPainter>

KeyPanel::KeyPanel(QWidget *parent)
    : QFrame(parent)
{
    KeyPanelAccessible::install();
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::NoFrame);
}

void KeyPanel::setCaption(const QString &caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    update();
}

void KeyPanel::setSingleBorder(bool single)
{
    setFrameStyle(single ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setLineWidth(1);
}

void KeyPanel::setBorderWidth(int width)
{
    if (width == FBorderWidth)
        return;
    FBorderWidth = width;
    update();
}

// QFrame keeps its line in the contents margins, so the border width is taken off separately.
QRect KeyPanel::alignRect() const
{
    return contentsRect().marginsRemoved(QMargins(FBorderWidth, FBorderWidth, FBorderWidth, FBorderWidth));
}

bool KeyPanel::claimsKey(int key, Qt::KeyboardModifiers modifiers) const
{
    if (!FWantSpecial)
        return false;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Ctrl+Tab turns the page, from inside the panel too.
        return !(modifiers & Qt::ControlModifier);
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool KeyPanel::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (claimsKey(key->key(), key->modifiers())) {
            // Handled here before QWidget::event would turn Tab into a focus move.
            if (event->type() == QEvent::KeyPress)
                keyPressEvent(key);
            event->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

void KeyPanel::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(this, event->key(), event->modifiers());
    if (!event->text().isEmpty())
        emit keyPress(this, event->text());
    if (!claimsKey(event->key(), event->modifiers()))
        QFrame::keyPressEvent(event);
}

void KeyPanel::keyReleaseEvent(QKeyEvent *event)
{
    emit keyUp(this, event->key(), event->modifiers());
    QFrame::keyReleaseEvent(event);
}

// The frame's plain one-pixel box, filled a pixel wide: at a fractional scale the style's stroked
// box can fall just outside the screen pixels the panel paints, and lose its bottom edge.
void KeyPanel::drawSingleBorder(QPainter &p) const
{
    const QColor color = palette().color(QPalette::WindowText);
    const QRect r = rect();
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), color);
    p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), color);
}

void KeyPanel::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    if (frameStyle() == (QFrame::Box | QFrame::Plain) && lineWidth() == 1)
        drawSingleBorder(canvas);
    else
        drawFrame(&canvas);
    if (!FCaption.isEmpty())
        canvas.drawText(contentsRect(), Qt::AlignCenter, FCaption);
    canvas.end();
    // The user's drawing comes on top of the finished panel.
    emit paint(this);
}
