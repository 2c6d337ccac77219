#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>

// An accessible item for a part of a control that is no object of its own (a cell, a panel): it
// lives in its control's window, its parent is the control, and it has no children.
template<typename Control>
class PartAccessible : public QAccessibleInterface
{
public:
    explicit PartAccessible(Control *control)
        : m_control(control)
    {
    }

    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_control ? m_control->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_control.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    QPointer<Control> m_control;
};
