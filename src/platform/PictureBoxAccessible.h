#pragma once

#include "AccessibleWidget.h"

// A picture as a screen reader sees it: a graphic named by what it shows (its accessible name).
// One without a name is decoration and says nothing.
class PictureBoxAccessible : public AccessibleWidget, public QAccessibleImageInterface
{
public:
    explicit PictureBoxAccessible(QWidget *picture);

    // Installs the factory that gives every picture this interface; safe to call more than once.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    QString imageDescription() const override;
    QSize imageSize() const override;
    QPoint imagePosition() const override;
};
