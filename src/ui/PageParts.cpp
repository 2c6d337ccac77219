#include "PageParts.h"

#include "controls/Gradlabl.h"
#include "platform/ColorButton.h"
#include "platform/Memo.h"
#include "platform/Shape.h"

#include <QLabel>

namespace PageParts {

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

void setUpLabel(QLabel *label, const char *name, const QFont &font, TColor color, QPoint pos)
{
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    setTextColor(label, color);
    label->move(pos);
}

TShape *shape(QWidget *parent, const char *name, QRect geometry, TColor fill)
{
    auto *shape = new TShape(parent);
    shape->setObjectName(QLatin1String(name));
    shape->setGeometry(geometry);
    shape->setBrushColor(fill);
    return shape;
}

TShape *pageShape(QWidget *page, const char *name, TColor fill)
{
    TShape *filler = shape(page, name, page->rect(), fill);
    filler->setFillsParent(true);
    return filler;
}

TGradLabel *outlinedLabel(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                          const QFont &font, TColor fontColor, int shadowDeep)
{
    auto *label = new TGradLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setFontColor(fontColor);
    label->setBorder(true);
    label->setBorderColor(Colors::clBlack);
    label->setShadow(true);
    label->setShadowColor(Colors::clBlack);
    label->setStarTColor(Colors::clYellow);
    label->setEndColor(Colors::clYellow);
    label->setTxType(TGradLabel::TyOutline);
    label->setShadowDeep(shadowDeep);
    label->setCaption(caption);
    return label;
}

TColorButton *button(QWidget *parent, const char *name, QRect geometry, const QString &caption, TColor face,
                     const QString &hint)
{
    auto *button = new TColorButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setText(caption);
    button->setColor(face);
    button->setBevelSize(4);
    button->setToolTip(hint);
    return button;
}

TMemo *memo(QWidget *parent, const char *name, QRect geometry)
{
    auto *memo = new TMemo(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setGeometry(geometry);
    return memo;
}

} // namespace PageParts
