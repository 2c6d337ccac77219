#include "PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
}

void PictureBox::setPicture(const QImage &picture)
{
    if (m_picture == picture)
        return;
    m_picture = picture;
    m_scaled = QImage();
    update();
}

void PictureBox::resizeEvent(QResizeEvent *)
{
    m_scaled = QImage();
}

// Without a picture the control shows its parent through.
void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    const qreal ratio = devicePixelRatioF();
    if (m_scaled.isNull() || m_scaled.devicePixelRatio() != ratio) {
        // Scaled by the same smooth drawing as on screen, so the kept picture is what it would show.
        m_scaled = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_scaled.setDevicePixelRatio(ratio);
        m_scaled.fill(Qt::transparent);
        QPainter p(&m_scaled);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_picture);
    }
    QPainter(this).drawImage(0, 0, m_scaled);
}
