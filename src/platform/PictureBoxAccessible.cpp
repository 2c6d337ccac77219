#include "PictureBoxAccessible.h"

#include "AccessibleFactory.h"
#include "PictureBox.h"

PictureBoxAccessible::PictureBoxAccessible(QWidget *picture)
    : QAccessibleWidget(picture, QAccessible::Graphic)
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
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State PictureBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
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
    return widget()->size();
}

QPoint PictureBoxAccessible::imagePosition() const
{
    return widget()->mapToGlobal(QPoint(0, 0));
}
