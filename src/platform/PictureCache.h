#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

// A control's drawing kept as a picture on a transparent ground, drawn again only after drop():
// the setters and a resize drop it, and the paint event makes it when it is empty. Made for
// drawings of whole pixels only, which the picture keeps exactly.
class PictureCache
{
public:
    void drop() { m_picture = QImage(); }

    // Paints the drawing on the widget from the kept picture, made afresh with draw(QPainter &)
    // when there is none or the screen's pixel ratio changed.
    template<typename Draw>
    void paint(QWidget *widget, Draw draw)
    {
        const qreal ratio = widget->devicePixelRatioF();
        if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio) {
            m_picture = QImage(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
            m_picture.setDevicePixelRatio(ratio);
            m_picture.fill(Qt::transparent);
            QPainter canvas(&m_picture);
            draw(canvas);
        }
        QPainter(widget).drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture;
};
