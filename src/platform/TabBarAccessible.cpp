#include "TabBarAccessible.h"

#include "AccessibleFactory.h"
#include "PartAccessible.h"
#include "ScreenPixels.h"

#include <QTabBar>

namespace {

// A tab's text as it is read: the "&" that marks its Alt key is not said ("&&" is one "&").
QString withoutMnemonic(const QString &text)
{
    QString said;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        said += text.at(i);
    }
    return said;
}

class TabAccessible : public PartAccessible<QTabBar>, public QAccessibleActionInterface
{
public:
    TabAccessible(QTabBar *tabs, int index)
        : PartAccessible(tabs)
        , m_index(index)
    {
    }

    int index() const { return m_index; }

    bool isValid() const override { return m_control && m_index < m_control->count(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name) {
            const QString name = m_control->accessibleTabName(m_index);
            return name.isEmpty() ? withoutMnemonic(m_control->tabText(m_index)) : name;
        }
        if (t == QAccessible::Description)
            return m_control->tabToolTip(m_index);
        return QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        return ScreenPixels::fromWidget(m_control, m_control->tabRect(m_index));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool inFront = m_control->currentIndex() == m_index;
        s.selectable = true;
        s.selected = inFront;
        s.focusable = m_control->focusPolicy() != Qt::NoFocus;
        s.focused = inFront && m_control->hasFocus();
        s.disabled = !m_control->isTabEnabled(m_index) || !m_control->isEnabled();
        s.invisible = !m_control->isVisible() || !m_control->rect().intersects(m_control->tabRect(m_index));
        return s;
    }

    // As a click on the tab: the user brings the page to the front.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && isValid() && !state().disabled)
            m_control->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    int m_index;
};

} // namespace

TabBarAccessible::TabBarAccessible(QWidget *tabs)
    : AccessibleWidget(tabs, QAccessible::PageTabList)
{
}

TabBarAccessible::~TabBarAccessible()
{
    for (QAccessible::Id id : std::as_const(m_tabs))
        QAccessible::deleteAccessibleInterface(id);
}

void TabBarAccessible::install()
{
    installAccessibleFactory<accessibleFor<QTabBar, TabBarAccessible>>();
}

int TabBarAccessible::childCount() const
{
    return static_cast<QTabBar *>(widget())->count();
}

QAccessibleInterface *TabBarAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    while (m_tabs.size() <= index)
        m_tabs << QAccessible::registerAccessibleInterface(
            new TabAccessible(static_cast<QTabBar *>(widget()), int(m_tabs.size())));
    return QAccessible::accessibleInterface(m_tabs.at(index));
}

int TabBarAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *tab = dynamic_cast<const TabAccessible *>(child);
    if (!tab || tab->index() >= m_tabs.size() || QAccessible::accessibleInterface(m_tabs.at(tab->index())) != child)
        return -1;
    return tab->index();
}

QAccessibleInterface *TabBarAccessible::childAt(int x, int y) const
{
    auto *tabs = static_cast<QTabBar *>(widget());
    return child(tabs->tabAt(ScreenPixels::toWidget(tabs, QPoint(x, y))));
}
