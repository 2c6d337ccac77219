#pragma once

class QPoint;
class QRect;
class QWidget;

// Places as assistive tools take them: in the screen's own pixels. The widgets lay themselves out
// in the toolkit's scaled pixels, which differ from the screen's at any scale but 100 %; Qt 6.4's
// AT-SPI bridge passes the places of accessible interfaces on unconverted (its GetExtents answers
// QAccessibleInterface::rect() as it is), so every accessible interface of the program converts
// its places here. No Qt bug report for it could be found; the conversion can go once the bridge
// converts, which the window's extents read through AT-SPI would then show scaled twice.
namespace ScreenPixels {

// A rectangle in the widget's own coordinates, as a rectangle of the screen.
QRect fromWidget(const QWidget *widget, const QRect &local);
// A point of the screen, in the widget's own coordinates.
QPoint toWidget(const QWidget *widget, const QPoint &screen);

} // namespace ScreenPixels
