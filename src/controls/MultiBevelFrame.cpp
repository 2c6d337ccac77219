#include "controls/MultiBevelFrame.h"

#include <QEvent>
#include <QPainter>
#include <QPair>
#include <algorithm>

namespace {

// A rectangle by its edges, right and bottom exclusive.
struct Edges
{
    int left, top, right, bottom;
};

// One-pixel line from a towards b: the start pixel is drawn, the end pixel is not.
void segment(QPainter &p, QPoint a, QPoint b, const QColor &c)
{
    if (a.y() == b.y() && a.x() != b.x()) {
        const int from = a.x() < b.x() ? a.x() : b.x() + 1;
        p.fillRect(from, a.y(), qAbs(b.x() - a.x()), 1, c);
    } else if (a.x() == b.x() && a.y() != b.y()) {
        const int from = a.y() < b.y() ? a.y() : b.y() + 1;
        p.fillRect(a.x(), from, 1, qAbs(b.y() - a.y()), c);
    } else if (a != b) {
        // Not used by the frame's shapes, kept correct all the same: Bresenham without the end.
        const int dx = qAbs(b.x() - a.x()), sx = a.x() < b.x() ? 1 : -1;
        const int dy = -qAbs(b.y() - a.y()), sy = a.y() < b.y() ? 1 : -1;
        int err = dx + dy, x = a.x(), y = a.y();
        while (x != b.x() || y != b.y()) {
            p.fillRect(x, y, 1, 1, c);
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x += sx; }
            if (e2 <= dx) { err += dx; y += sy; }
        }
    }
}

// Each segment includes its start and leaves its end to the next one; the very last point is left out.
void polyline(QPainter &p, std::initializer_list<QPoint> points, const QColor &c)
{
    const QPoint *prev = nullptr;
    for (const QPoint &pt : points) {
        if (prev)
            segment(p, *prev, pt, c);
        prev = &pt;
    }
}

// n rings, each one pixel inside the last: c1 on left and top, c2 on right and bottom
// (the top-right and bottom-left corners are c2's).
void drawRings(QPainter &p, Edges r, int n, const QColor &c1, const QColor &c2)
{
    for (int k = 0; k < n; ++k) {
        const int l = r.left + k, t = r.top + k, rr = r.right - 1 - k, b = r.bottom - 1 - k;
        polyline(p, {{l, b}, {l, t}, {rr, t}}, c1);
        polyline(p, {{rr, t}, {rr, b}, {l - 1, b}}, c2);
    }
}

// The rings of a bottom or right bar, traced with four points moving inwards from the exclusive
// corners; each ring's c2 part is drawn one pass late, so its top-right and bottom-left corners stay c1.
void drawMovingRings(QPainter &p, Edges r, int n, const QColor &c1, const QColor &c2)
{
    QPoint a(r.left, r.bottom), b(r.left, r.top), c(r.right, r.top), d(r.right, r.bottom);
    for (int k = 0; k < n; ++k) {
        polyline(p, {a, b, c}, c1);
        polyline(p, {a, d, {c.x(), c.y() - 1}}, c2);
        a += QPoint(1, -1);
        b += QPoint(1, 1);
        c += QPoint(-1, 1);
        d += QPoint(-1, -1);
    }
    polyline(p, {a, d, {c.x(), c.y() - 1}}, c2);
}

// The pixels a line from one end towards the other covers along its length: [first, last).
QPair<int, int> run(int from, int to)
{
    return from <= to ? qMakePair(from, to) : qMakePair(to + 1, from + 1);
}

void fillSpan(QPainter &p, QPair<int, int> xs, QPair<int, int> ys, const QColor &c)
{
    if (xs.second > xs.first && ys.second > ys.first)
        p.fillRect(xs.first, ys.first, xs.second - xs.first, ys.second - ys.first, c);
}

} // namespace

MultiBevelFrame::MultiBevelFrame(QWidget *parent)
    : QWidget(parent)
{
    resize(50, 50);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    // Like any windowless control it lies under the windowed ones: clicks reach what it frames.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void MultiBevelFrame::setBevelInner(TBevelStyle style)
{
    if (style == FBevelInner)
        return;
    FBevelInner = style;
    redraw();
}

void MultiBevelFrame::setBevelOuter(TBevelStyle style)
{
    if (style == FBevelOuter)
        return;
    FBevelOuter = style;
    redraw();
}

void MultiBevelFrame::setBevelWidth(int width)
{
    if (width == FBevelWidth)
        return;
    FBevelWidth = width;
    redraw();
}

void MultiBevelFrame::setBorderWidth(int width)
{
    if (width == FBorderWidth)
        return;
    FBorderWidth = width;
    redraw();
}

void MultiBevelFrame::setColor(TColor color)
{
    FColor = color;
    if (FColorFixed)
        deriveColors();
    redraw();
}

void MultiBevelFrame::setColorFixed(bool fixed)
{
    if (fixed == FColorFixed)
        return;
    FColorFixed = fixed;
    setColor(FColor);
}

void MultiBevelFrame::setColorHighlight(TColor color)
{
    if (FColorFixed || color == FColorHighlight)
        return;
    FColorHighlight = color;
    redraw();
}

void MultiBevelFrame::setColorShadow(TColor color)
{
    if (FColorFixed || color == FColorShadow)
        return;
    FColorShadow = color;
    redraw();
}

void MultiBevelFrame::setShape(TBevelShape shape)
{
    if (shape == FShape)
        return;
    FShape = shape;
    redraw();
}

void MultiBevelFrame::setTransparent(bool transparent)
{
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    redraw();
}

void MultiBevelFrame::redraw()
{
    m_picture.drop();
    update();
}

void MultiBevelFrame::resizeEvent(QResizeEvent *)
{
    m_picture.drop();
}

void MultiBevelFrame::changeEvent(QEvent *event)
{
    // System colours resolve against the palette; the base repaints.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        m_picture.drop();
    QWidget::changeEvent(event);
}

void MultiBevelFrame::deriveColors()
{
    // The button face keeps the desktop's own bevel colours, resolved when drawn.
    if (FColor == Colors::clBtnFace) {
        FColorHighlight = Colors::clBtnHighlight;
        FColorShadow = Colors::clBtnShadow;
    } else {
        FColorHighlight = Colors::lighten(FColor);
        FColorShadow = Colors::darken(FColor);
    }
}

bool MultiBevelFrame::bevelColors(TBevelStyle style, QColor &c1, QColor &c2) const
{
    const QColor highlight = Colors::toQColor(FColorHighlight);
    const QColor shadow = Colors::toQColor(FColorShadow);
    switch (style) {
    case bstLowered: c1 = shadow; c2 = highlight; return true;
    case bstRaised: c1 = highlight; c2 = shadow; return true;
    case bstNone: break;
    }
    return false;
}

void MultiBevelFrame::paintRect(QPainter &canvas) const
{
    const int W = width(), H = height(), w = FBevelWidth, d = FBorderWidth;
    const QColor band = Colors::toQColor(FColor);
    const Edges outer{0, 0, W, H};
    const Edges mid{w, w, std::max(W - w, 0), std::max(H - w, 0)};
    const Edges inner = FBevelOuter == bstNone
                            ? Edges{d, d, std::max(W - d, 0), std::max(H - d, 0)}
                            : Edges{w + d, w + d, std::max(mid.right - d, 0), std::max(mid.bottom - d, 0)};
    QColor c1, c2;
    if (FBevelOuter == bstNone) {
        if (!FTransparent)
            drawRings(canvas, outer, d, band, band);
    } else {
        bevelColors(FBevelOuter, c1, c2);
        drawRings(canvas, outer, w, c1, c2);
        if (!FTransparent)
            drawRings(canvas, mid, d, band, band);
    }
    if (bevelColors(FBevelInner, c1, c2))
        drawRings(canvas, inner, w, c1, c2);
}

void MultiBevelFrame::paintMiddleLine(QPainter &canvas) const
{
    const int W = width(), H = height(), w = FBevelWidth, d = FBorderWidth, h = (d + 1) / 2;
    const QColor c = Colors::toQColor(FColor);
    if (d == 0) {
        switch (FShape) {
        case bspTopLine: segment(canvas, {w, w + h}, {W - w, w + h}, c); break;
        case bspBottomLine: segment(canvas, {w, H - w - h}, {W - w, H - w - h}, c); break;
        case bspLeftLine: segment(canvas, {w + h, w}, {w + h, H - w}, c); break;
        case bspRightLine: segment(canvas, {W - w - h, w}, {W - w - h, H - w}, c); break;
        case bspRect: break;
        }
        return;
    }
    // A wide line with flat ends, filling exactly the band between the bar's rings.
    switch (FShape) {
    case bspTopLine: fillSpan(canvas, run(w, W - w), {w, w + d}, c); break;
    case bspBottomLine: fillSpan(canvas, run(w, W - w), {H - w - d, H - w}, c); break;
    case bspLeftLine: fillSpan(canvas, {w, w + d}, run(w, H - w), c); break;
    case bspRightLine: fillSpan(canvas, {W - w - d, W - w}, run(w, H - w), c); break;
    case bspRect: break;
    }
}

void MultiBevelFrame::paintLineBevel(QPainter &canvas) const
{
    const int W = width(), H = height(), w = FBevelWidth, bar = 2 * w + FBorderWidth;
    QColor c1, c2;
    if (!bevelColors(FBevelOuter, c1, c2))
        return;
    switch (FShape) {
    case bspTopLine: drawRings(canvas, {0, 0, W, bar}, w, c1, c2); break;
    case bspLeftLine: drawRings(canvas, {0, 0, bar, H}, w, c1, c2); break;
    case bspBottomLine: drawMovingRings(canvas, {0, H - bar, W, H}, w, c1, c2); break;
    case bspRightLine: drawMovingRings(canvas, {W - bar, 0, W, H}, w, c1, c2); break;
    case bspRect: break;
    }
}

void MultiBevelFrame::paintLine(QPainter &canvas) const
{
    if (!FTransparent)
        paintMiddleLine(canvas);
    paintLineBevel(canvas);
}

void MultiBevelFrame::Paint(QPainter &canvas) const
{
    if (FShape == bspRect)
        paintRect(canvas);
    else
        paintLine(canvas);
}

void MultiBevelFrame::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    m_picture.paint(this, [this](QPainter &canvas) { Paint(canvas); });
}
