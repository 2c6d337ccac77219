#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Decodes a JPEG file held in memory through libjpeg. A damaged or truncated file gives an
// empty image instead of ending the program; libjpeg's warnings about corrupt data count as damage.
// Given the size the picture is shown at, libjpeg decodes it at the smallest of an eighth, a
// quarter, a half and the whole of its full size that still covers that size in both directions.
QImage decodeJpeg(const QByteArray &data, QSize shownSize = QSize());

// Reads a JPEG file (a resource path such as ":/pictures/yoga.jpg" will do) and decodes it;
// an unreadable file gives an empty image.
QImage loadJpeg(const QString &fileName, QSize shownSize = QSize());
