#include "CautionDelegate.h"

#include "model/ItemProgressModel.h"
#include "week/WeekColors.h"

void CautionDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(ItemProgressModel::CautionRole).toBool())
        option->palette.setColor(QPalette::Text, WeekColors::caution(option->palette));
}
