#include "ListBox.h"

#include <QStyledItemDelegate>

namespace {

// Gives every item the list box's height. One height for all, so the view lays out any number
// of items at once instead of asking each for its size.
class ItemHeightDelegate : public QStyledItemDelegate
{
public:
    ItemHeightDelegate(const TListBox *list)
        : QStyledItemDelegate(const_cast<TListBox *>(list))
        , m_list(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_list->itemHeight());
    }

private:
    const TListBox *m_list;
};

} // namespace

TListBox::TListBox(QWidget *parent)
    : QListView(parent)
{
    setUniformItemSizes(true);
    setItemDelegate(new ItemHeightDelegate(this));
}

void TListBox::setItemHeight(int height)
{
    if (m_itemHeight == height)
        return;
    m_itemHeight = height;
    doItemsLayout();
}
