#include "MarkDelegate.h"

#include "model/SheetTableModel.h"
#include "week/WeekColors.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

QRect MarkDelegate::markRect(const QRect &cell, const QFontMetrics &metrics)
{
    const int side = std::min({metrics.height(), cell.height() - 4, cell.width() - 4});
    QRect square(0, 0, side, side);
    square.moveCenter(cell.center());
    return square;
}

void MarkDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QPalette &palette = cell.palette;
    const bool marked = cell.checkState == Qt::Checked;
    const bool focused = cell.state & QStyle::State_HasFocus;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor background = palette.color(QPalette::Base);
    if (index.data(SheetTableModel::TodayRole).toBool()) {
        // Today's column: the highlight colour, faint enough for the text and the marks to read.
        const QColor tint = palette.color(QPalette::Highlight);
        background = QColor::fromRgbF(0.85 * background.redF() + 0.15 * tint.redF(),
                                      0.85 * background.greenF() + 0.15 * tint.greenF(),
                                      0.85 * background.blueF() + 0.15 * tint.blueF());
    }
    painter->fillRect(cell.rect, background);

    const QRect square = markRect(cell.rect, cell.fontMetrics);
    const qreal line = std::max(1.5, square.height() / 9.0);
    const auto *sheet = qobject_cast<const SheetTableModel *>(index.model());
    if (marked && sheet) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(WeekColors::mark(palette, sheet->sheet()));
        painter->drawRoundedRect(square, line, line);
        QPainterPath tick;
        tick.moveTo(square.left() + square.width() * 0.22, square.top() + square.height() * 0.52);
        tick.lineTo(square.left() + square.width() * 0.42, square.top() + square.height() * 0.72);
        tick.lineTo(square.left() + square.width() * 0.78, square.top() + square.height() * 0.30);
        painter->setPen(QPen(WeekColors::onMark(palette), line * 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    } else {
        // An empty day: an outline in the text's colour, half-way to the background, which still
        // stands out from it.
        QColor outline = palette.color(QPalette::Text);
        outline.setAlphaF(0.55);
        painter->setPen(QPen(outline, line));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(square).adjusted(line / 2, line / 2, -line / 2, -line / 2), line, line);
    }
    if (focused) {
        // The keyboard's cell, on a mark too: a frame in the text's colour.
        painter->setPen(QPen(palette.color(QPalette::Text), 2, Qt::SolidLine));
        painter->setBrush(Qt::NoBrush);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->drawRect(cell.rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

QSize MarkDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize hint = QStyledItemDelegate::sizeHint(option, index);
    const int side = option.fontMetrics.height() + 8;
    return hint.expandedTo(QSize(side * 2, side));
}
