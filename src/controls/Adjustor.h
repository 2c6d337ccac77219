#pragma once

#include "controls/KeyPanel.h"

class QLineEdit;
class ArrowBox;

// An integer chooser: a value box between a pair of fine arrows (left) and a pair of coarse
// arrows (right). Every accepted position is reported, also one equal to the old position.
//
// A form sets a placed adjustor up in this order, so that it reports 0, 10 and 10 as it goes:
//   setWantSpecial(true); connect adjust; setBigAdjustment(10);
//   setSmallAdjustment(5); setMaximum(100); setMinimum(10); setPosition(10).
class Adjustor : public KeyPanel
{
    Q_OBJECT
    Q_PROPERTY(qint16 BigAdjustment READ bigAdjustment WRITE setBigAdjustment)
    Q_PROPERTY(qint16 SmallAdjustment READ smallAdjustment WRITE setSmallAdjustment)
    Q_PROPERTY(qint32 Maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(qint32 Minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(qint16 Position READ position WRITE setPosition)

public:
    // The owner becomes the parent at once.
    explicit Adjustor(QWidget *parent = nullptr);

    qint16 bigAdjustment() const { return FBigAdjustment; }
    void setBigAdjustment(qint16 step) { FBigAdjustment = step; }
    qint16 smallAdjustment() const { return FSmallAdjustment; }
    void setSmallAdjustment(qint16 step) { FSmallAdjustment = step; }
    qint32 maximum() const { return FMaximum; }
    void setMaximum(qint32 maximum);
    qint32 minimum() const { return FMinimum; }
    void setMinimum(qint32 minimum);
    qint16 position() const { return FPosition; }
    void setPosition(qint16 value);

    QLineEdit *valueBox() const { return FEdit; }

signals:
    void adjust(QObject *sender, int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createParts();
    void alignParts();
    void enableArrows();
    void Step(int tag);
    void EditKeyUp();
    void ArrangeArrows();

    qint16 FBigAdjustment = 10;
    qint16 FSmallAdjustment = 1;
    qint32 FMaximum = 100;
    qint32 FMinimum = 0;
    qint16 FPosition = 0;
    ArrowBox *FFineBox = nullptr;
    ArrowBox *FCoarseBox = nullptr;
    QLineEdit *FEdit = nullptr;
};
