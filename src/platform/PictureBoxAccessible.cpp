#include "PictureBoxAccessible.h"

#include "AccessibleFactory.h"
#include "PictureBox.h"
#include "ScreenPixels.h"

PictureBoxAccessible::PictureBoxAccessible(QWidget *picture)
    : AccessibleWidget(picture, QAccessible::Graphic)
{
}

void PictureBoxAccessible::install()
{
    installAccessibleFactory<accessibleFor<PictureBox, PictureBoxAccessible>>();
}

void *PictureBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ImageInterface)
        return static_cast<QAccessibleImageInterface *>(this);
    return AccessibleWidget::interface_cast(type);
}

QAccessible::State PictureBoxAccessible::state() const
{
    QAccessible::State s = AccessibleWidget::state();
    s.focusable = false;
    return s;
}

QString PictureBoxAccessible::imageDescription() const
{
    return widget()->accessibleName();
}

// The picture as shown: stretched over the whole control.
QSize PictureBoxAccessible::imageSize() const
{
    return ScreenPixels::fromWidget(widget(), widget()->rect()).size();
}

QPoint PictureBoxAccessible::imagePosition() const
{
    return ScreenPixels::fromWidget(widget(), widget()->rect()).topLeft();
}
