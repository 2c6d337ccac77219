#pragma once

#include "platform/Colors.h"

#include <QAbstractButton>

class QPainter;

// A push button with a flat face in its own colour and a raised bevel that sinks while pressed.
// It takes the focus only by Tab, so clicking it leaves the keyboard focus where it was, and shows
// the focus with a dotted rectangle inside the bevel.
class ColorButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(int BevelSize READ bevelSize WRITE setBevelSize)
    Q_PROPERTY(TFontStyle FontStyle READ fontStyle WRITE setFontStyle)

public:
    enum TFontStyle { fnNormal };
    Q_ENUM(TFontStyle)

    explicit ColorButton(QWidget *parent = nullptr);

    TColor color() const { return FColor; }
    void setColor(TColor color);
    int bevelSize() const { return FBevelSize; }
    void setBevelSize(int size);
    TFontStyle fontStyle() const { return FFontStyle; }
    void setFontStyle(TFontStyle style);
    // The caption colour, kept in the widget palette's ButtonText.
    void setTextColor(TColor color);

    QSize sizeHint() const override;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    void drawBevel(QPainter &p, const QColor &topLeft, const QColor &bottomRight) const;
    void drawCaption(QPainter &p) const;

    TColor FColor = Colors::clBtnFace;
    int FBevelSize = 2;
    TFontStyle FFontStyle = fnNormal;
};
