#pragma once

#include "platform/Colors.h"

#include <QFont>
#include <QKeySequence>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;
class ColorButton;
class GradientLabel;
class Memo;
class Shape;

// The controls that several pages build alike, each named as the window knows it.
namespace PageParts {

QLabel *label(QWidget *parent, const char *name, const QFont &font, TColor color, QPoint pos);
// Gives a label made elsewhere the same settings.
void setUpLabel(QLabel *label, const char *name, const QFont &font, TColor color, QPoint pos);
Shape *shape(QWidget *parent, const char *name, QRect geometry, TColor fill);
// A rectangle that fills its page and follows the page's size.
Shape *pageShape(QWidget *page, const char *name, TColor fill);
// A caption drawn outlined in black with a black shadow, as the big numbers and titles are.
GradientLabel *outlinedLabel(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                          const QFont &font, TColor fontColor, int shadowDeep);
ColorButton *button(QWidget *parent, const char *name, QRect geometry, const QString &caption, TColor face,
                     const QString &hint);
Memo *memo(QWidget *parent, const char *name, QRect geometry);
void setTextColor(QWidget *widget, TColor color);
// The key that opens the Week window from anywhere in the main window.
QKeySequence weekWindowKey();

} // namespace PageParts
