/*
 * A read-only table that copies its selected rows as text: Ctrl+C goes from keyPressEvent()
 * through selectedText() to the clipboard. Whether it has the focus decides which base class
 * handles a new current cell.
 */
#include "ReadingTableView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

ReadingTableView::ReadingTableView(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    // Tab leaves the table for the next widget instead of walking through its cells.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
}

void ReadingTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Without the focus only QTableView's own step is skipped; the base view still does its work
    // for the new current cell.
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

QString ReadingTableView::selectedText() const
{
    const QAbstractItemModel *data = model();
    if (!data)
        return QString();
    QStringList lines;
    QStringList titles;
    for (int column = 0; column < data->columnCount(); ++column)
        titles << data->headerData(column, Qt::Horizontal).toString();
    lines << titles.join(u'\t');
    QModelIndexList rows = selectionModel()->selectedRows();
    // The selection need not come in table order, so the rows are sorted. With none selected the
    // result is the line of titles alone.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex &row : std::as_const(rows)) {
        QStringList cells;
        for (int column = 0; column < data->columnCount(); ++column)
            cells << data->index(row.row(), column).data().toString();
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

void ReadingTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selectedText());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
