#include "StatusBarAccessible.h"

#include "StatusBar.h"
#include "platform/AccessibleFactory.h"
#include "platform/PartAccessible.h"
#include "platform/ScreenPixels.h"

#include <algorithm>

namespace {

class PanelAccessible : public PartAccessible<StatusBar>
{
public:
    PanelAccessible(StatusBar *bar, int index)
        : PartAccessible(bar)
        , m_index(index)
    {
    }

    bool isValid() const override { return m_control && m_index < m_control->panelCount(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_control->panelText(m_index) : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        return ScreenPixels::fromWidget(m_control, m_control->panelRect(m_index));
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !isValid() || !m_control->isVisible() || m_control->panelText(m_index).isEmpty();
        return s;
    }

private:
    int m_index;
};

} // namespace

StatusBarAccessible::StatusBarAccessible(QWidget *bar)
    : AccessibleWidget(bar, QAccessible::StatusBar)
{
}

StatusBarAccessible::~StatusBarAccessible()
{
    for (QAccessible::Id id : std::as_const(m_panels))
        QAccessible::deleteAccessibleInterface(id);
}

void StatusBarAccessible::install()
{
    installAccessibleFactory<accessibleFor<StatusBar, StatusBarAccessible>>();
}

void StatusBarAccessible::notifyPanelChanged(StatusBar *bar, int index)
{
    if (!QAccessible::isActive())
        return;
    auto *iface = dynamic_cast<StatusBarAccessible *>(QAccessible::queryAccessibleInterface(bar));
    if (!iface || index < 0 || index >= bar->panelCount())
        return;
    QAccessibleEvent changed(iface->panel(index), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

StatusBar *StatusBarAccessible::bar() const
{
    return static_cast<StatusBar *>(widget());
}

QAccessibleInterface *StatusBarAccessible::panel(int index) const
{
    while (m_panels.size() <= index)
        m_panels << QAccessible::registerAccessibleInterface(new PanelAccessible(bar(), int(m_panels.size())));
    return QAccessible::accessibleInterface(m_panels.at(index));
}

// The labels and the panels in the order they stand along the bar.
QList<QAccessibleInterface *> StatusBarAccessible::children() const
{
    struct Placed
    {
        int left;
        QAccessibleInterface *iface;
    };
    QList<Placed> placed;
    for (QObject *child : bar()->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (control && !control->isWindow())
            placed.append({control->x(), QAccessible::queryAccessibleInterface(control)});
    }
    for (int i = 0; i < bar()->panelCount(); ++i)
        placed.append({bar()->panelRect(i).left(), panel(i)});
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) { return a.left < b.left; });
    QList<QAccessibleInterface *> ordered;
    for (const Placed &p : std::as_const(placed))
        ordered << p.iface;
    return ordered;
}

int StatusBarAccessible::childCount() const
{
    return int(children().size());
}

QAccessibleInterface *StatusBarAccessible::child(int index) const
{
    return children().value(index);
}

int StatusBarAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return int(children().indexOf(const_cast<QAccessibleInterface *>(child)));
}
