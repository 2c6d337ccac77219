#pragma once

#include <QAccessibleWidget>

// The program's base for the accessible interface of a widget: a widget as Qt describes it, whose
// place is told in the screen's own pixels, at every scale the window takes.
class AccessibleWidget : public QAccessibleWidget
{
public:
    explicit AccessibleWidget(QWidget *widget, QAccessible::Role role = QAccessible::Client,
                              const QString &name = QString());

    // Installs the factory that gives this interface to every widget no more special interface is
    // made for (a shape, a frame, a viewport), so that none reports a place in scaled pixels;
    // safe to call more than once.
    static void install();

    QRect rect() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
};
