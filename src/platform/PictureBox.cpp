#include "PictureBox.h"

#include "PictureBoxAccessible.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    PictureBoxAccessible::install();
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
        canvas.drawImage(rect(), m_picture);
    });
}
