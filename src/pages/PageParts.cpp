/*
 * Factory helpers that give the pages' controls a common look. Each creates its control as a child
 * of the given parent, which owns it, so callers keep plain pointers and delete nothing. Signals
 * are left to the caller.
 */
#include "PageParts.h"

#include "controls/GradientLabel.h"
#include "platform/ColorButton.h"
#include "platform/Memo.h"
#include "platform/Shape.h"

#include <QLabel>

namespace PageParts {

// Starts from the widget's present palette, so its other colours survive. Both roles are set
// because labels draw with WindowText and text editors with Text.
void setTextColor(QWidget *widget, TColor color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, Colors::toQColor(color));
    pal.setColor(QPalette::Text, Colors::toQColor(color));
    widget->setPalette(pal);
}

QLabel *label(QWidget *parent, const char *name, const QFont &font, TColor color, QPoint pos)
{
    auto *label = new QLabel(parent);
    setUpLabel(label, name, font, color, pos);
    return label;
}

// Separate from label() so that a caller can set up a QLabel subclass it made itself, as the main
// window does with its day name. The label is placed but not sized: call adjustSize() once the
// text is set.
void setUpLabel(QLabel *label, const char *name, const QFont &font, TColor color, QPoint pos)
{
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    // Keeps text containing "<" from being taken for rich text.
    label->setTextFormat(Qt::PlainText);
    setTextColor(label, color);
    label->move(pos);
}

Shape *shape(QWidget *parent, const char *name, QRect geometry, TColor fill)
{
    auto *shape = new Shape(parent);
    shape->setObjectName(QLatin1String(name));
    shape->setGeometry(geometry);
    shape->setBrushColor(fill);
    return shape;
}

Shape *pageShape(QWidget *page, const char *name, TColor fill)
{
    // The page may not have its final size yet, as in MainPage's constructor, so this rectangle is
    // only a start.
    Shape *filler = shape(page, name, page->rect(), fill);
    filler->setFillsParent(true);
    return filler;
}

GradientLabel *outlinedLabel(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                          const QFont &font, TColor fontColor, int shadowDeep)
{
    auto *label = new GradientLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setFontColor(fontColor);
    label->setBorder(true);
    label->setBorderColor(Colors::clBlack);
    label->setShadow(true);
    label->setShadowColor(Colors::clBlack);
    // With both ends the same, a gradient between them is one flat yellow.
    label->setStarTColor(Colors::clYellow);
    label->setEndColor(Colors::clYellow);
    label->setTxType(GradientLabel::TyOutline);
    label->setShadowDeep(shadowDeep);
    label->setCaption(caption);
    return label;
}

ColorButton *button(QWidget *parent, const char *name, QRect geometry, const QString &caption, TColor face,
                     const QString &hint)
{
    auto *button = new ColorButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setText(caption);
    button->setColor(face);
    button->setBevelSize(4);
    // The main window sets how long hints stay by looking for non-empty ones once its pages are
    // built, so a hint added later misses that.
    button->setToolTip(hint);
    return button;
}

Memo *memo(QWidget *parent, const char *name, QRect geometry)
{
    auto *memo = new Memo(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setGeometry(geometry);
    return memo;
}

// Serves both the shortcut and the window's accessible description, which keeps the two in step.
QKeySequence weekWindowKey()
{
    return QKeySequence(Qt::ALT | Qt::Key_W);
}

} // namespace PageParts
