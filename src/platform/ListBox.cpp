#include "ListBox.h"

#include "ListBoxAccessible.h"

#include <QAccessible>
#include <QStyledItemDelegate>

namespace {

// Gives every item the list box's height. One height for all, so the view lays out any number
// of items at once instead of asking each for its size.
class ItemHeightDelegate : public QStyledItemDelegate
{
public:
    ItemHeightDelegate(const ListBox *list)
        : QStyledItemDelegate(const_cast<ListBox *>(list))
        , m_list(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_list->itemHeight());
    }

private:
    const ListBox *m_list;
};

} // namespace

ListBox::ListBox(QWidget *parent)
    : QListView(parent)
{
    ListBoxAccessible::install();
    setUniformItemSizes(true);
    setItemDelegate(new ItemHeightDelegate(this));
}

void ListBox::setItemHeight(int height)
{
    if (m_itemHeight == height)
        return;
    m_itemHeight = height;
    doItemsLayout();
}

// Qt tells a screen reader of the entry the list stands on before it tells of the list taking the
// focus, so the reader would hear the list but not the entry: it is told again once the focus
// has settled.
void ListBox::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    QMetaObject::invokeMethod(this, [this] { announceCurrent(); }, Qt::QueuedConnection);
}

void ListBox::announceCurrent()
{
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid() || !QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(current.row());
    QAccessible::updateAccessibility(&event);
}
