#pragma once

#include <QStyledItemDelegate>

// Draws a week table's cell as a check box in the middle of the cell, over the cell's background,
// selection and focus as the style draws them.
class MarkDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
