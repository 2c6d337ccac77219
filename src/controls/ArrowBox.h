#pragma once

#include "controls/KeyPanel.h"

#include <functional>

class QToolButton;

// A pair of flat arrow buttons, one above the other. Each release of a mouse button on one of
// them is one step, reported with that button's tag; so is a click without the mouse.
class ArrowBox : public KeyPanel
{
    Q_OBJECT

public:
    using TStepCallback = std::function<void(int tag)>;

    // The owner becomes the parent; the upper button carries firstTag, the lower one firstTag + 1.
    ArrowBox(QWidget *owner, TStepCallback onStep, int firstTag);

    QToolButton *upButton() const { return FUpButton; }
    QToolButton *downButton() const { return FDownButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class Adjustor;

    QToolButton *makeButton(const QString &caption, int tag, const char *name, Qt::ArrowType arrow);
    void alignButtons();
    void ArrangeButtons();

    TStepCallback FOnStep;
    QToolButton *FUpButton = nullptr;
    QToolButton *FDownButton = nullptr;
    int FUpHeight = 0;
    // Until ArrangeButtons first runs, the buttons follow the box: the upper at the top, the lower filling the rest.
    bool FAligned = true;
    // While a mouse release is being handled: its click is no step of its own.
    bool FReleasing = false;
};
