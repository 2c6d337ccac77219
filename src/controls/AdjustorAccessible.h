#pragma once

#include "controls/KeyPanelAccessible.h"

class Adjustor;

// An adjustor as a screen reader sees it: a spin box whose value is its position, within its
// limits, in steps of its fine adjustment; its arrow boxes and value box are its parts.
class AdjustorAccessible : public KeyPanelAccessible, public QAccessibleValueInterface
{
public:
    explicit AdjustorAccessible(QWidget *adjustor);

    // Installs the factory that gives every adjustor this interface; safe to call more than once.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    // As a value typed into the box: one outside the limits is ignored.
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    Adjustor *adjustor() const;
};
