#include "ListBoxAccessible.h"

#include "AccessibleFactory.h"
#include "ListBox.h"
#include "PartAccessible.h"
#include "ScreenPixels.h"

#include <QItemSelectionModel>

namespace {

class EntryAccessible : public PartAccessible<ListBox>, public QAccessibleActionInterface
{
public:
    EntryAccessible(ListBox *list, int row)
        : PartAccessible(list)
        , m_row(row)
    {
    }

    int row() const { return m_row; }

    bool isValid() const override { return m_control && m_control->model() && m_row < m_control->model()->rowCount(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? index().data(Qt::DisplayRole).toString() : QString();
    }

    QRect rect() const override
    {
        return isValid() ? ScreenPixels::fromWidget(m_control->viewport(), m_control->visualRect(index())) : QRect();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = m_control->selectionModel() && m_control->selectionModel()->isSelected(index());
        s.focused = m_control->hasFocus() && m_control->currentIndex() == index();
        s.invisible = !m_control->isVisible()
                      || !m_control->viewport()->rect().intersects(m_control->visualRect(index()));
        s.disabled = !m_control->isEnabled();
        return s;
    }

    // As Qt's own list entries: the action selects the entry, or clears it when it is selected.
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString &actionName) override
    {
        if (actionName != toggleAction() || !isValid() || !m_control->selectionModel())
            return;
        if (state().selected) {
            m_control->selectionModel()->select(index(), QItemSelectionModel::Deselect);
            return;
        }
        m_control->selectionModel()->setCurrentIndex(index(), QItemSelectionModel::ClearAndSelect);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QModelIndex index() const { return m_control->model()->index(m_row, 0); }

    int m_row;
};

} // namespace

ListBoxAccessible::ListBoxAccessible(QWidget *list)
    : AccessibleWidget(list, QAccessible::List)
{
}

ListBoxAccessible::~ListBoxAccessible()
{
    for (QAccessible::Id id : std::as_const(m_entries))
        QAccessible::deleteAccessibleInterface(id);
}

void ListBoxAccessible::install()
{
    installAccessibleFactory<accessibleFor<ListBox, ListBoxAccessible>>();
}

ListBox *ListBoxAccessible::list() const
{
    return static_cast<ListBox *>(widget());
}

int ListBoxAccessible::childCount() const
{
    return list()->model() ? list()->model()->rowCount() : 0;
}

// Entries are made the first time they are asked for, and kept by their row.
QAccessibleInterface *ListBoxAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    while (m_entries.size() <= index)
        m_entries << QAccessible::registerAccessibleInterface(new EntryAccessible(list(), int(m_entries.size())));
    return QAccessible::accessibleInterface(m_entries.at(index));
}

int ListBoxAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *entry = dynamic_cast<const EntryAccessible *>(child);
    if (!entry || entry->row() >= m_entries.size() || QAccessible::accessibleInterface(m_entries.at(entry->row())) != child)
        return -1;
    return entry->row() < childCount() ? entry->row() : -1;
}

QAccessibleInterface *ListBoxAccessible::childAt(int x, int y) const
{
    const QModelIndex at = list()->indexAt(ScreenPixels::toWidget(list()->viewport(), QPoint(x, y)));
    return at.isValid() ? child(at.row()) : nullptr;
}
