#include "MarkTableView.h"

#include "model/SheetTableModel.h"
#include "week/MarkDelegate.h"
#include "week/MarkSelectionModel.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

MarkTableView::MarkTableView(SheetTableModel *model, QWidget *parent)
    : QTableView(parent)
    , m_sheet(model)
{
    setModel(model);
    setItemDelegate(new MarkDelegate(this));
    auto *marks = new MarkSelectionModel(model, this);
    setSelectionModel(marks);
    connect(marks, &MarkSelectionModel::markRequested, this, &MarkTableView::markRequested);
    setSelectionMode(MultiSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("Wed")) * 2);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The selection is the marks: a marked day's header would turn bold as if it were today's.
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
}

QItemSelectionModel::SelectionFlags MarkTableView::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    if (!index.isValid() || !event)
        return QItemSelectionModel::NoUpdate;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Select ? QItemSelectionModel::Toggle
                                                             : QItemSelectionModel::NoUpdate;
    }
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton)
        return QItemSelectionModel::Toggle;
    return QItemSelectionModel::NoUpdate;
}

void MarkTableView::focusInEvent(QFocusEvent *event)
{
    // A table entered from the keyboard starts on its first cell, so the first thing said is a cell.
    if (!currentIndex().isValid() && m_sheet->rowCount() > 0)
        selectionModel()->setCurrentIndex(m_sheet->index(0, 0), QItemSelectionModel::NoUpdate);
    QTableView::focusInEvent(event);
    // The toolkit tells of the table's own focus after this, and a screen reader then stays on the
    // table, not on its cell: the cell is told once that is done.
    QTimer::singleShot(0, this, &MarkTableView::tellCurrentCell);
}

void MarkTableView::tellCurrentCell()
{
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid() || !QAccessible::isActive())
        return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface *cell
        = table && table->tableInterface() ? table->tableInterface()->cellAt(current.row(), current.column()) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent focused(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

void MarkTableView::keyPressEvent(QKeyEvent *event)
{
    // Select All would mark every cell of the week.
    if (event->matches(QKeySequence::SelectAll)) {
        event->ignore();
        return;
    }
    // Space marks and ends any search: Qt's own handling would also pass it on to the search, where
    // it ate the next letter typed and sent the Space after that to another item.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && modifiers == Qt::NoModifier) {
        m_search.clear();
        const QModelIndex current = currentIndex();
        if (current.isValid())
            selectionModel()->select(current, selectionCommand(current, event));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void MarkTableView::mouseMoveEvent(QMouseEvent *event)
{
    // A drag marks nothing: each cell is marked by its own click.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void MarkTableView::keyboardSearch(const QString &typed)
{
    // Letters typed in quick succession make one search, as in any list.
    if (!m_typing.isValid() || m_typing.elapsed() > QApplication::keyboardInputInterval())
        m_search.clear();
    // A search never starts with a space: Space marks.
    if (m_search.isEmpty() && typed.trimmed().isEmpty())
        return;
    m_typing.start();
    m_search += typed;
    const QString search = m_search;
    // The cells hold no text: the letters are looked for in the items' names, from the row after
    // the current one, in the same day.
    const int rows = m_sheet->rowCount();
    if (rows == 0 || search.isEmpty())
        return;
    const QModelIndex current = currentIndex();
    const int from = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : 0;
    // A search that grows keeps its row while the row still matches.
    for (int step = search.size() > 1 ? 0 : 1; step <= rows; ++step) {
        const int row = (from + step) % rows;
        if (m_sheet->itemName(row).startsWith(search, Qt::CaseInsensitive)) {
            setCurrentIndex(m_sheet->index(row, column));
            return;
        }
    }
}
