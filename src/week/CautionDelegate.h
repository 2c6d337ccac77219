#pragma once

#include <QStyledItemDelegate>

// Draws a figure that is bad news (ItemProgressModel::CautionRole) in the palette's caution colour;
// a selected cell keeps the selection's colours.
class CautionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
