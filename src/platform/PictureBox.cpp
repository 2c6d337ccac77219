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
    m_scaled.drop();
    update();
}

void PictureBox::resizeEvent(QResizeEvent *)
{
    m_scaled.drop();
}

// Without a picture the control shows its parent through.
void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    // Kept as scaled by the same smooth drawing as on screen, so the kept picture is what it shows.
    m_scaled.paint(this, [this](QPainter &canvas) {
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawn in bands of rows: the toolkit shares a drawing of 96 rows or more out to its
        // thread pool, whose start costs more than scaling a picture this size on this thread.
        // Each pixel is sampled the same in a band as in the whole.
        constexpr int BandRows = 64;
        for (int top = 0; top < height(); top += BandRows) {
            canvas.save();
            canvas.setClipRect(QRect(0, top, width(), BandRows), Qt::IntersectClip);
            canvas.drawImage(rect(), m_picture);
            canvas.restore();
        }
    });
}
