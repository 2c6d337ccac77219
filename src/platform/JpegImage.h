#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a JPEG file held in memory through libjpeg. A damaged or truncated file gives an
// empty image instead of ending the program; libjpeg's warnings about corrupt data count as damage.
QImage decodeJpeg(const QByteArray &data);

// Reads a JPEG file (a resource path such as ":/pictures/yoga.jpg" will do) and decodes it;
// an unreadable file gives an empty image.
QImage loadJpeg(const QString &fileName);
