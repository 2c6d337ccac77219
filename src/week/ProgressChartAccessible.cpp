/*
 * Gives the chart's weeks to a screen reader as list items that hold only a bar index and read the
 * rest from the chart when asked. child() makes an item on first request, registers it with
 * QAccessible and keeps its id, so later requests, hit tests and focus queries meet the same
 * object. Items outlive a change of the weeks and are deleted with the list.
 */
#include "ProgressChartAccessible.h"

#include "platform/AccessibleFactory.h"
#include "platform/PartAccessible.h"
#include "platform/ScreenPixels.h"
#include "week/ProgressChart.h"

namespace {

// One week of the chart. It answers from the chart's weeks as they are when asked, so a child
// made before the weeks changed reads the week now at its place.
class BarAccessible : public PartAccessible<ProgressChart>
{
public:
    BarAccessible(ProgressChart *chart, int bar)
        : PartAccessible(chart)
        , m_bar(bar)
    {
    }

    int bar() const { return m_bar; }
    // An item kept from a longer range fails here: for bar 51 of a chart now showing 12 weeks, 51
    // < 12 is false, so its name is empty, its rectangle null and its state invisible.
    bool isValid() const override { return m_control && m_bar < m_control->bars().size(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_control->bars().at(m_bar).spoken : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = m_control->barRect(m_bar);
        return r.isEmpty() ? QRect() : ScreenPixels::fromWidget(m_control->viewport(), r);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.focusable = true;
        s.selectable = true;
        s.selected = isValid() && m_control->currentBar() == m_bar;
        // The chart keeps its current bar without the keyboard; that bar is then selected, but
        // focused only while the chart has the focus.
        s.focused = s.selected && m_control->hasFocus();
        s.invisible = !isValid() || m_control->barRect(m_bar).isEmpty();
        s.offscreen = s.invisible;
        return s;
    }

private:
    int m_bar;
};

} // namespace

ProgressChartAccessible::ProgressChartAccessible(QWidget *chart)
    : AccessibleWidget(chart, QAccessible::List)
{
}

ProgressChartAccessible::~ProgressChartAccessible()
{
    // The hash holds ids and not pointers, so the items are freed through QAccessible, where they
    // were registered.
    for (QAccessible::Id id : std::as_const(m_bars))
        QAccessible::deleteAccessibleInterface(id);
}

void ProgressChartAccessible::install()
{
    installAccessibleFactory<accessibleFor<ProgressChart, ProgressChartAccessible>>();
}

void ProgressChartAccessible::notifyBarFocused(ProgressChart *chart, int bar)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(chart);
    // A bar of -1 gets null from child(), so no event is sent.
    QAccessibleInterface *week = iface ? iface->child(bar) : nullptr;
    if (!week)
        return;
    QAccessibleEvent focus(week, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

ProgressChart *ProgressChartAccessible::chart() const
{
    return static_cast<ProgressChart *>(widget());
}

int ProgressChartAccessible::childCount() const
{
    return int(chart()->bars().size());
}

QAccessibleInterface *ProgressChartAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const auto found = m_bars.constFind(index);
    if (found != m_bars.cend())
        return QAccessible::accessibleInterface(*found);
    auto *made = new BarAccessible(chart(), index);
    m_bars.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

int ProgressChartAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (auto it = m_bars.cbegin(); it != m_bars.cend(); ++it) {
        // An item whose index is now past the last week is still in the hash, but counts as no
        // child.
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key() < childCount() ? it.key() : -1;
    }
    return -1;
}

QAccessibleInterface *ProgressChartAccessible::childAt(int x, int y) const
{
    return child(chart()->barAt(ScreenPixels::toWidget(chart()->viewport(), QPoint(x, y))));
}

QAccessibleInterface *ProgressChartAccessible::focusChild() const
{
    return chart()->hasFocus() ? child(chart()->currentBar()) : nullptr;
}
