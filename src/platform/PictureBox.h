#pragma once

#include "platform/PictureCache.h"

#include <QImage>
#include <QWidget>

// A picture stretched to fill the control, whatever the control's proportions.
class PictureBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QImage Picture READ picture WRITE setPicture)

public:
    explicit PictureBox(QWidget *parent = nullptr);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_picture;
    // The picture scaled to the control, made at the first paint after a change of picture or size.
    PictureCache m_scaled;
};
