#pragma once

#include "FocusRing.h"

// A keyboard stop for a control that never takes the focus itself, such as a caption drawn for
// the eye: the stop lies just around the control and takes Tab (never a click), shows the dotted
// ring while it has the focus, and to a screen reader it is the control, read as a text by what
// the control is and shows.
class FocusStop : public FocusRing
{
    Q_OBJECT

public:
    explicit FocusStop(QWidget *control);

    // The stop that stands for a control, if it has one: the control is read through it.
    static FocusStop *of(const QWidget *control);

protected:
    const QWidget *holder() const override { return this; }
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
