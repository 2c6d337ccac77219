#pragma once

#include <QStyledItemDelegate>

// Draws a week table's cell: a mark as a tick on a square of the sheet's colour, an empty day
// as an empty square, today's column tinted, and the keyboard's cell framed whether it is marked
// or not. The table's selection is its marks (see MarkSelectionModel), so the style's selection
// highlight is never drawn: a mark never looks like a selection.
class MarkDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The square of a cell's mark, inside rect.
    static QRect markRect(const QRect &cell, const QFontMetrics &metrics);
};
