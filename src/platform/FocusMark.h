#pragma once

class QColor;
class QKeyEvent;
class QPainter;
class QRect;
class QWidget;

// The dotted rectangle that the program's own controls draw while they hold the keyboard focus.
namespace FocusMark {

// True while the widget has the focus and its window shows focus, that is once the focus has been
// moved by the keyboard, as the style decides for its own controls.
bool shown(const QWidget &widget);

// Every other pixel along the rectangle's edges, starting at its top-left corner.
void draw(QPainter &p, const QRect &r, const QColor &color);

// Return, Enter and Space act on a control that holds the focus, as they do on a button.
bool isActivationKey(const QKeyEvent &event);

} // namespace FocusMark
