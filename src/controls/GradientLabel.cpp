#include "controls/GradientLabel.h"

#include "platform/Fonts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

// a * b / c with a 64-bit product, rounded to the nearest integer, halves away from zero.
int mulDiv(qint64 a, qint64 b, qint64 c)
{
    const qint64 product = a * b;
    const qint64 half = c / 2;
    const bool negative = (product < 0) != (c < 0);
    const qint64 magnitude = (qAbs(product) + qAbs(half)) / qAbs(c);
    return int(negative ? -magnitude : magnitude);
}

// The text's line starts at y; the painter wants the baseline.
void textAt(QPainter &canvas, int x, int y, const QString &text)
{
    canvas.drawText(x, y + canvas.fontMetrics().ascent(), text);
}

// Draws in the given colour and puts the font colour back, as the routines promise.
void textInColor(QPainter &canvas, int x, int y, const QColor &color, const QString &text)
{
    const QPen fontPen = canvas.pen();
    canvas.setPen(color);
    textAt(canvas, x, y, text);
    canvas.setPen(fontPen);
}

// White everywhere, black where a glyph pixel lies: one bit a pixel.
QImage textMask(const QFont &font, int w, int h, const QString &text)
{
    QImage mask(w, h, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter p(&mask);
    p.setFont(font);
    p.setPen(Qt::black);
    textAt(p, 0, 0, text);
    p.end();
    return mask.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
}

} // namespace

void OutlineText(QPainter &canvas, int x, int y, const QColor &color, const QString &text)
{
    textInColor(canvas, x + 1, y + 1, color, text);
    textInColor(canvas, x - 1, y + 1, color, text);
    textInColor(canvas, x - 1, y - 1, color, text);
    textInColor(canvas, x + 1, y - 1, color, text);
    textAt(canvas, x, y, text);
}

void ShadowText(QPainter &canvas, int x, int y, int dx, int dy, const QColor &color, const QString &text)
{
    textInColor(canvas, x + dx, y + dy, color, text);
    textAt(canvas, x, y, text);
}

void FillText(QPainter &canvas, int x, int y, const QImage &fill, const QString &text)
{
    const QFontMetrics fm = canvas.fontMetrics();
    const int w = fm.horizontalAdvance(text);
    const int h = fm.height();
    // Nothing to fill with, or no extent: the background stays as it is.
    if (w <= 0 || h <= 0 || fill.isNull())
        return;
    const QImage mask = textMask(canvas.font(), w, h, text);
    QImage work = fill.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                      .convertToFormat(QImage::Format_ARGB32);
    // Glyph pixels take the fill, all others stay fully transparent: no blending anywhere.
    QImage alpha = mask.convertToFormat(QImage::Format_Grayscale8);
    alpha.invertPixels();
    work.setAlphaChannel(alpha);
    canvas.drawImage(x, y, work);
}

GradientLabel::GradientLabel(QWidget *parent)
    : QWidget(parent)
{
    resize(120, 60);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves are reported with no button held too.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setFont(Fonts::arial(26, true));
    BuildColorTable();
}

void GradientLabel::mousePressEvent(QMouseEvent *event)
{
    m_clickPending = event->button() == Qt::LeftButton;
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

// The second press of a double-click makes no click of its own when it is released.
void GradientLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_clickPending = false;
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void GradientLabel::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->modifiers(), event->position().toPoint());
}

void GradientLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_clickPending && rect().contains(pos))
        emit clicked();
    if (event->button() == Qt::LeftButton)
        m_clickPending = false;
    emit mouseUp(event->button(), event->modifiers(), pos);
}

void GradientLabel::setCaption(const QString &caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    invalidate();
    // A screen reader reads the label by its caption, as it does a plain label.
    setAccessibleName(caption);
    update();
}

void GradientLabel::setFontColor(TColor color)
{
    if (color == FFontColor)
        return;
    FFontColor = color;
    invalidate();
    update();
}

void GradientLabel::setBorder(bool border)
{
    if (border == FBorder)
        return;
    FBorder = border;
    invalidate();
    update();
}

void GradientLabel::setBorderColor(TColor color)
{
    if (color == FBorderColor)
        return;
    FBorderColor = color;
    invalidate();
    // The gradient look draws no outline, so its picture does not change.
    if (FTxType != TyGradient)
        update();
}

void GradientLabel::setShadow(bool shadow)
{
    if (shadow == FShadow)
        return;
    FShadow = shadow;
    invalidate();
    update();
}

void GradientLabel::setShadowColor(TColor color)
{
    if (color == FShadowColor)
        return;
    FShadowColor = color;
    invalidate();
    if (FShadow)
        update();
}

void GradientLabel::setTexture(const QImage &texture)
{
    // A copy of the picture, never the caller's object.
    FTexture = texture.copy();
    invalidate();
    update();
}

void GradientLabel::setStarTColor(TColor color)
{
    if (color == FStarTColor)
        return;
    FStarTColor = color;
    invalidate();
    if (FTxType == TyGradient) {
        BuildColorTable();
        update();
    }
}

void GradientLabel::setEndColor(TColor color)
{
    if (color == FEndColor)
        return;
    FEndColor = color;
    invalidate();
    if (FTxType == TyGradient) {
        BuildColorTable();
        update();
    }
}

void GradientLabel::setTxType(TTextureType type)
{
    if (type == FTxType)
        return;
    FTxType = type;
    invalidate();
    // Colours set while another look was in force were only stored; the gradient needs them now.
    if (FTxType == TyGradient)
        BuildColorTable();
    update();
}

void GradientLabel::setShadowDeep(int deep)
{
    if (deep < 0 || deep > 9 || deep == FShadowDeep)
        return;
    FShadowDeep = deep;
    invalidate();
    if (FShadow)
        update();
}

void GradientLabel::invalidate()
{
    m_picture.drop();
}

void GradientLabel::resizeEvent(QResizeEvent *)
{
    invalidate();
}

void GradientLabel::changeEvent(QEvent *event)
{
    // The font is the widget's own and system colours resolve against the palette; the base
    // repaints for both.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::ApplicationPaletteChange)
        invalidate();
    QWidget::changeEvent(event);
}

void GradientLabel::BuildColorTable()
{
    const QColor start = Colors::toQColor(FStarTColor);
    const QColor end = Colors::toQColor(FEndColor);
    const int divisor = FColorCount - 1;
    auto channel = [divisor](int i, int c0, int c1) { return (c0 + mulDiv(i, c1 - c0, divisor)) & 0xFF; };
    for (int i = 0; i < int(FColorTable.size()); ++i)
        FColorTable[i] = Colors::rgb(channel(i, start.red(), end.red()), channel(i, start.green(), end.green()),
                                     channel(i, start.blue(), end.blue()));
}

void GradientLabel::PaintGradient(QPainter &canvas, int width, int height) const
{
    QImage bands(width, height, QImage::Format_RGB32);
    QPainter p(&bands);
    for (int i = 0; i <= FColorCount; ++i) {
        const int left = mulDiv(i, width, FColorCount);
        const int right = mulDiv(i + 1, width, FColorCount);
        p.fillRect(left, 0, right - left, height, Colors::toQColor(FColorTable[i]));
    }
    p.end();
    canvas.drawImage(0, 0, bands);
}

QImage GradientLabel::gradientImage() const
{
    QImage gradient(width(), height(), QImage::Format_RGB32);
    QPainter p(&gradient);
    PaintGradient(p, width(), height());
    return gradient;
}

void GradientLabel::Paint(QPainter &canvas)
{
    QFont f = font();
    // Single-bit glyphs, so outline and fill pixels are exactly one colour or another.
    f.setStyleStrategy(QFont::NoAntialias);
    canvas.setFont(f);
    canvas.setPen(Colors::toQColor(FFontColor));
    if (FShadow)
        ShadowText(canvas, 1, 1, FShadowDeep, FShadowDeep, Colors::toQColor(FShadowColor), FCaption);
    switch (FTxType) {
    case TyBitmap:
        if (FBorder)
            OutlineText(canvas, 1, 1, Colors::toQColor(FBorderColor), FCaption);
        FillText(canvas, 1, 1, FTexture, FCaption);
        break;
    case TyGradient:
        if (width() > 0 && height() > 0)
            FillText(canvas, 1, 1, gradientImage(), FCaption);
        break;
    case TyOutline:
        OutlineText(canvas, 1, 1, Colors::toQColor(FBorderColor), FCaption);
        break;
    }
}

void GradientLabel::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    m_picture.paint(this, [this](QPainter &canvas) { Paint(canvas); });
}
