#pragma once

#include "platform/Colors.h"
#include "platform/PictureCache.h"

#include <QImage>
#include <QWidget>
#include <array>

class QPainter;

// Text drawing routines shared by the label's looks. Each draws with the painter's current font,
// takes the pen colour as the font colour and leaves it as it found it. (x, y) is the top-left
// corner of the text's line.
void OutlineText(QPainter &canvas, int x, int y, const QColor &color, const QString &text);
void ShadowText(QPainter &canvas, int x, int y, int dx, int dy, const QColor &color, const QString &text);
void FillText(QPainter &canvas, int x, int y, const QImage &fill, const QString &text);

// A label without a background of its own: it paints only its caption, outline and shadow, so
// whatever lies behind it shows through. It never takes focus; the mouse's clicks, presses, moves
// and releases over it are reported to its user.
class GradientLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(TColor FontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(bool Border READ border WRITE setBorder)
    Q_PROPERTY(TColor BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(bool Shadow READ shadow WRITE setShadow)
    Q_PROPERTY(TColor ShadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(QImage Texture READ texture WRITE setTexture)
    Q_PROPERTY(TColor StarTColor READ starTColor WRITE setStarTColor)
    Q_PROPERTY(TColor EndColor READ endColor WRITE setEndColor)
    Q_PROPERTY(TTextureType TxType READ txType WRITE setTxType)
    Q_PROPERTY(int ShadowDeep READ shadowDeep WRITE setShadowDeep)

public:
    enum TTextureType { TyBitmap, TyGradient, TyOutline };
    Q_ENUM(TTextureType)

    explicit GradientLabel(QWidget *parent = nullptr);

    QString caption() const { return FCaption; }
    void setCaption(const QString &caption);
    // The font's colour; the font itself is the widget's font (setFont repaints).
    TColor fontColor() const { return FFontColor; }
    void setFontColor(TColor color);
    bool border() const { return FBorder; }
    void setBorder(bool border);
    TColor borderColor() const { return FBorderColor; }
    void setBorderColor(TColor color);
    bool shadow() const { return FShadow; }
    void setShadow(bool shadow);
    TColor shadowColor() const { return FShadowColor; }
    void setShadowColor(TColor color);
    QImage texture() const { return FTexture; }
    void setTexture(const QImage &texture);
    TColor starTColor() const { return FStarTColor; }
    void setStarTColor(TColor color);
    TColor endColor() const { return FEndColor; }
    void setEndColor(TColor color);
    TTextureType txType() const { return FTxType; }
    void setTxType(TTextureType type);
    int shadowDeep() const { return FShadowDeep; }
    void setShadowDeep(int deep);

signals:
    // A left button pressed and released over the label.
    void clicked();
    void doubleClicked();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseMove(Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Drops the kept picture, so the next paint draws the caption afresh.
    void invalidate();
    void BuildColorTable();
    void PaintGradient(QPainter &canvas, int width, int height) const;
    void Paint(QPainter &canvas);
    QImage gradientImage() const;

    QString FCaption;
    TColor FFontColor = Colors::clWindowText;
    bool FBorder = false;
    TColor FBorderColor = Colors::clNavy;
    bool FShadow = false;
    TColor FShadowColor = Colors::clBtnShadow;
    QImage FTexture;
    TColor FStarTColor = Colors::clMaroon;
    TColor FEndColor = Colors::clGreen;
    TTextureType FTxType = TyGradient;
    int FShadowDeep = 3;
    std::array<TColor, 256> FColorTable{};
    int FColorCount = 255;
    // The caption, outline and shadow as last drawn, on a transparent ground: glyphs are drawn
    // without antialiasing, so each pixel is either drawn whole or left alone.
    PictureCache m_picture;
    bool m_clickPending = false;
};
