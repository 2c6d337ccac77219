#pragma once

#include "platform/Colors.h"
#include "platform/PictureCache.h"

#include <QImage>
#include <QWidget>

class QPainter;

// A decorative frame of an outer bevel, a solid band and an inner bevel, or one bevelled bar
// along an edge. It draws lines only: its interior shows whatever lies behind it.
class MultiBevelFrame : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TBevelStyle BevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(TBevelStyle BevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(int BevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(bool ColorFixed READ colorFixed WRITE setColorFixed)
    Q_PROPERTY(TColor ColorHighlight READ colorHighlight WRITE setColorHighlight)
    Q_PROPERTY(TColor ColorShadow READ colorShadow WRITE setColorShadow)
    Q_PROPERTY(TBevelShape Shape READ shape WRITE setShape)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent)

public:
    enum TBevelStyle { bstLowered, bstNone, bstRaised };
    Q_ENUM(TBevelStyle)
    enum TBevelShape { bspBottomLine, bspLeftLine, bspRect, bspRightLine, bspTopLine };
    Q_ENUM(TBevelShape)

    explicit MultiBevelFrame(QWidget *parent = nullptr);

    TBevelStyle bevelInner() const { return FBevelInner; }
    void setBevelInner(TBevelStyle style);
    TBevelStyle bevelOuter() const { return FBevelOuter; }
    void setBevelOuter(TBevelStyle style);
    int bevelWidth() const { return FBevelWidth; }
    void setBevelWidth(int width);
    int borderWidth() const { return FBorderWidth; }
    void setBorderWidth(int width);
    TColor color() const { return FColor; }
    void setColor(TColor color);
    bool colorFixed() const { return FColorFixed; }
    void setColorFixed(bool fixed);
    TColor colorHighlight() const { return FColorHighlight; }
    void setColorHighlight(TColor color);
    TColor colorShadow() const { return FColorShadow; }
    void setColorShadow(TColor color);
    TBevelShape shape() const { return FShape; }
    void setShape(TBevelShape shape);
    bool transparent() const { return FTransparent; }
    void setTransparent(bool transparent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Drops the kept picture and asks for a repaint.
    void redraw();
    void deriveColors();
    bool bevelColors(TBevelStyle style, QColor &c1, QColor &c2) const;
    void Paint(QPainter &canvas) const;
    void paintRect(QPainter &canvas) const;
    void paintLine(QPainter &canvas) const;
    void paintMiddleLine(QPainter &canvas) const;
    void paintLineBevel(QPainter &canvas) const;

    TBevelStyle FBevelInner = bstNone;
    TBevelStyle FBevelOuter = bstLowered;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TColor FColor = Colors::clBtnFace;
    bool FColorFixed = true;
    TColor FColorHighlight = Colors::clBtnHighlight;
    TColor FColorShadow = Colors::clBtnShadow;
    TBevelShape FShape = bspRect;
    bool FTransparent = false;
    // The frame as last drawn, on a transparent ground: it draws whole pixels only.
    PictureCache m_picture;
};
