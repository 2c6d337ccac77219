#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

// A control's drawing kept as a picture on a transparent ground, drawn again only after drop():
// the setters and a resize drop it, and the paint event draws from it. Made for drawings of whole
// pixels only, which the picture keeps exactly. A drawing's first painting goes straight onto the
// control, so that a window's first frame makes no pictures (each costs fresh memory to fill and
// then to blend); the picture is made when the same drawing is painted a second time.
class PictureCache
{
public:
    void drop()
    {
        m_picture = QImage();
        m_paintedOnce = false;
    }

    // Paints the drawing on the widget with draw(QPainter &): straight on the first time, then
    // from the kept picture, made afresh if the screen's pixel ratio changed.
    template<typename Draw>
    void paint(QWidget *widget, Draw draw)
    {
        const qreal ratio = widget->devicePixelRatioF();
        if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio) {
            if (!m_paintedOnce) {
                m_paintedOnce = true;
                QPainter direct(widget);
                // As a picture's painter starts: the drawing sets what it uses, and nothing of the
                // control's own font or colours may slip in.
                direct.setFont(QFont());
                direct.setPen(QPen());
                draw(direct);
                return;
            }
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
    bool m_paintedOnce = false;
};
