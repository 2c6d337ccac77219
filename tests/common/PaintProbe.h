#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>

// Counts the paint events a widget receives, to tell whether a setter asked for a repaint.
class PaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// How many pixels of the picture are exactly the colour.
inline int pixelsOf(const QImage &img, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            count += img.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

// The widget drawn over a known background, so every pixel it leaves alone keeps that colour.
inline QImage renderOver(QWidget &widget, const QColor &background)
{
    QImage img(widget.size(), QImage::Format_RGB32);
    img.fill(background);
    widget.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}
