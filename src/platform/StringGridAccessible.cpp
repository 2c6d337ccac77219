#include "StringGridAccessible.h"

#include "AccessibleFactory.h"
#include "StringGrid.h"
#include "PartAccessible.h"
#include "ScreenPixels.h"
#include "model/SheetData.h"
#include "model/SheetWords.h"
#include "model/WeekScore.h"

#include <QLineEdit>

namespace {

quint64 cellKey(int col, int row)
{
    return (quint64(quint32(col)) << 32) | quint32(row);
}

class CellAccessible : public PartAccessible<StringGrid>,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface
{
public:
    CellAccessible(StringGrid *grid, int col, int row)
        : PartAccessible(grid)
        , m_col(col)
        , m_row(row)
    {
    }

    bool isValid() const override { return m_control && m_col < m_control->colCount() && m_row < m_control->rowCount(); }
    QAccessible::Role role() const override
    {
        return m_col == 0 ? QAccessible::RowHeader : m_row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // A cell of the marking area is pressed as a click on it does it: marked when the sheet is
    // armed, its place shown, the sheet parked and disarmed.
    QStringList actionNames() const override
    {
        return isMarking() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && isMarking())
            m_control->clickCell(m_col, m_row);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    QString localizedActionDescription(const QString &actionName) const override
    {
        if (actionName == pressAction() && isMarking())
            return QStringLiteral("Mark the cell when the sheet is armed, and show its place");
        return QString();
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name)
            return StringGridAccessible::cellText(m_control, m_col, m_row);
        if (t == QAccessible::Value)
            return m_control->cell(m_col, m_row);
        if (t == QAccessible::Description && isMarking())
            return SheetData::locationText(m_col, m_row);
        return QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        return ScreenPixels::fromWidget(m_control->viewport(), m_control->cellRect(m_col, m_row));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = m_col > 0 && m_row > 0;
        s.checkable = s.selectable;
        s.checked = isValid() && isMark(m_control->cell(m_col, m_row));
        s.selected = isSelected();
        s.focusable = isMarking();
        s.focused = isMarking() && isFocusCell();
        s.invisible = !isValid() || !m_control->viewport()->rect().intersects(m_control->cellRect(m_col, m_row));
        return s;
    }

    bool isSelected() const override
    {
        return isValid() && m_col >= m_control->fixedCols() && m_row >= m_control->fixedRows()
            && m_control->selection().contains(m_col, m_row);
    }

    // The title cell at the top of the column and at the start of the row; a title cell is its own.
    QList<QAccessibleInterface *> columnHeaderCells() const override { return headerAt(m_col, 0); }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return headerAt(0, m_row); }
    int columnIndex() const override { return m_col; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    // The cell the keyboard works on: the in-place editor's while it is open and has the focus.
    bool isFocusCell() const
    {
        return m_control->isEditorOpen() && m_control->editorCell() == QPoint(m_col, m_row)
            && m_control->inplaceEditor()->hasFocus();
    }

    bool isMarking() const
    {
        return isValid() && m_col >= m_control->fixedCols() && m_row >= m_control->fixedRows();
    }

    QList<QAccessibleInterface *> headerAt(int col, int row) const
    {
        QAccessibleInterface *sheet = parent();
        QAccessibleTableInterface *cells = sheet ? sheet->tableInterface() : nullptr;
        QAccessibleInterface *header = cells ? cells->cellAt(row, col) : nullptr;
        return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
    }

    int m_col;
    int m_row;
};

// A line of text about the sheet as a whole: its caption or its summary.
class SheetNoteAccessible : public PartAccessible<StringGrid>
{
public:
    using Text = QString (*)(const StringGrid *);

    SheetNoteAccessible(StringGrid *grid, Text text)
        : PartAccessible(grid)
        , m_text(text)
    {
    }

    bool isValid() const override { return m_control; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_control ? m_text(m_control) : QString();
    }
    QRect rect() const override { return QRect(); }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

private:
    Text m_text;
};

QString captionText(const StringGrid *grid)
{
    return grid->accessibleName();
}

} // namespace

StringGridAccessible::StringGridAccessible(QWidget *grid)
    : AccessibleWidget(grid, QAccessible::Table)
{
}

StringGridAccessible::~StringGridAccessible()
{
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : {m_caption, m_summary})
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

void StringGridAccessible::install()
{
    installAccessibleFactory<accessibleFor<StringGrid, StringGridAccessible>>();
}

void StringGridAccessible::notifyCellChanged(StringGrid *grid, int col, int row)
{
    if (!QAccessible::isActive())
        return;
    auto *sheet = dynamic_cast<StringGridAccessible *>(QAccessible::queryAccessibleInterface(grid));
    // A cell that no screen reader has asked for yet has nothing to update.
    QAccessibleInterface *cell = sheet ? sheet->existingCell(col, row) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent nameChanged(cell, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent stateChanged(cell, checked);
    QAccessible::updateAccessibility(&stateChanged);
}

void StringGridAccessible::notifyCellFocused(StringGrid *grid, int col, int row)
{
    if (!QAccessible::isActive())
        return;
    auto *sheet = dynamic_cast<StringGridAccessible *>(QAccessible::queryAccessibleInterface(grid));
    QAccessibleInterface *cell = sheet ? sheet->cell(col, row) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void *StringGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return AccessibleWidget::interface_cast(type);
}

StringGrid *StringGridAccessible::grid() const
{
    return static_cast<StringGrid *>(widget());
}

QAccessibleInterface *StringGridAccessible::existingCell(int col, int row) const
{
    const auto it = m_cells.constFind(cellKey(col, row));
    return it == m_cells.cend() ? nullptr : QAccessible::accessibleInterface(*it);
}

QAccessibleInterface *StringGridAccessible::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= grid()->colCount() || row >= grid()->rowCount())
        return nullptr;
    if (QAccessibleInterface *made = existingCell(col, row))
        return made;
    auto *made = new CellAccessible(grid(), col, row);
    m_cells.insert(cellKey(col, row), QAccessible::registerAccessibleInterface(made));
    return made;
}

int StringGridAccessible::childCount() const
{
    return grid()->colCount() * grid()->rowCount();
}

// Children run row by row, the title row first.
QAccessibleInterface *StringGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const int cols = grid()->colCount();
    return cell(index % cols, index / cols);
}

int StringGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const QAccessibleTableCellInterface *cell = child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
    if (!cell || existingCell(cell->columnIndex(), cell->rowIndex()) != child)
        return -1;
    return cell->rowIndex() * grid()->colCount() + cell->columnIndex();
}

QAccessibleInterface *StringGridAccessible::childAt(int x, int y) const
{
    const QPoint at = grid()->cellAt(ScreenPixels::toWidget(grid()->viewport(), QPoint(x, y)));
    return cell(at.x(), at.y());
}

QAccessibleInterface *StringGridAccessible::caption() const
{
    if (!m_caption)
        m_caption = QAccessible::registerAccessibleInterface(new SheetNoteAccessible(grid(), captionText));
    return QAccessible::accessibleInterface(m_caption);
}

QAccessibleInterface *StringGridAccessible::summary() const
{
    if (!m_summary)
        m_summary = QAccessible::registerAccessibleInterface(new SheetNoteAccessible(grid(), summaryText));
    return QAccessible::accessibleInterface(m_summary);
}

QAccessibleInterface *StringGridAccessible::cellAt(int row, int column) const
{
    return cell(column, row);
}

bool StringGridAccessible::isCellSelected(int col, int row) const
{
    return col >= grid()->fixedCols() && row >= grid()->fixedRows() && col < grid()->colCount()
        && row < grid()->rowCount() && grid()->selection().contains(col, row);
}

QList<QAccessibleInterface *> StringGridAccessible::selectedCells() const
{
    // Only the part of the selection inside the sheet; a parked sheet has none.
    const QRect marking(QPoint(grid()->fixedCols(), grid()->fixedRows()),
                        QPoint(grid()->colCount() - 1, grid()->rowCount() - 1));
    const QRect selected = grid()->selection().intersected(marking);
    QList<QAccessibleInterface *> cells;
    for (int row = selected.top(); row <= selected.bottom(); ++row)
        for (int col = selected.left(); col <= selected.right(); ++col)
            cells << cell(col, row);
    return cells;
}

int StringGridAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

QString StringGridAccessible::columnDescription(int column) const
{
    return column >= 0 && column < grid()->colCount() ? grid()->cell(column, 0).trimmed() : QString();
}

QString StringGridAccessible::rowDescription(int row) const
{
    return row >= 0 && row < grid()->rowCount() ? grid()->cell(0, row).trimmed() : QString();
}

int StringGridAccessible::columnCount() const
{
    return grid()->colCount();
}

int StringGridAccessible::rowCount() const
{
    return grid()->rowCount();
}

bool StringGridAccessible::isColumnSelected(int column) const
{
    for (int row = grid()->fixedRows(); row < grid()->rowCount(); ++row)
        if (!isCellSelected(column, row))
            return false;
    return grid()->rowCount() > grid()->fixedRows();
}

bool StringGridAccessible::isRowSelected(int row) const
{
    for (int col = grid()->fixedCols(); col < grid()->colCount(); ++col)
        if (!isCellSelected(col, row))
            return false;
    return grid()->colCount() > grid()->fixedCols();
}

QList<int> StringGridAccessible::selectedColumns() const
{
    QList<int> columns;
    for (int col = 0; col < grid()->colCount(); ++col)
        if (isColumnSelected(col))
            columns << col;
    return columns;
}

QList<int> StringGridAccessible::selectedRows() const
{
    QList<int> rows;
    for (int row = 0; row < grid()->rowCount(); ++row)
        if (isRowSelected(row))
            rows << row;
    return rows;
}

int StringGridAccessible::selectedColumnCount() const
{
    return int(selectedColumns().size());
}

int StringGridAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

QString StringGridAccessible::cellText(const StringGrid *grid, int col, int row)
{
    const QString text = grid->cell(col, row);
    if (col == 0 || row == 0)
        return text.trimmed().isEmpty() ? QStringLiteral("empty title") : text;
    return SheetWords::cellSentence(grid->sheet(), col, row);
}

QString StringGridAccessible::summaryText(const StringGrid *grid)
{
    int items = 0;
    for (int row = grid->fixedRows(); row < grid->rowCount(); ++row)
        items += grid->cell(0, row).trimmed().isEmpty() ? 0 : 1;
    const int marks = markCount(grid->sheet());
    const int days = grid->colCount() - grid->fixedCols();
    auto count = [](int n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    return QStringLiteral("%1, %2, %3 marked").arg(count(items, "item", "items"), count(days, "day", "days")).arg(marks);
}
