#pragma once

#include "platform/Colors.h"

#include <QWidget>

// A rectangle shape: a fill colour inside a one-pixel black outline. A shape that fills its parent
// follows the parent's size, as the page backgrounds do when the window is resized.
class Shape : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TColor BrushColor READ brushColor WRITE setBrushColor)

public:
    explicit Shape(QWidget *parent = nullptr);

    TColor brushColor() const { return m_brushColor; }
    void setBrushColor(TColor color);

    void setFillsParent(bool fills);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TColor m_brushColor = Colors::clWhite;
    bool m_fillsParent = false;
};
