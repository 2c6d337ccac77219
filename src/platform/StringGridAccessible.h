#pragma once

#include "AccessibleWidget.h"
#include <QHash>

class StringGrid;

// What a screen reader hears of a week sheet: a table of every cell of the grid, the title row and
// column included, whose cells name their item (the row's title), their day (the column's title)
// and whether they are marked. The title cells are the row and column headers.
class StringGridAccessible : public AccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit StringGridAccessible(QWidget *grid);
    ~StringGridAccessible() override;

    // Installs the factory that gives every string grid this interface; safe to call more than once.
    static void install();
    // Tells a listening screen reader that a cell's text, and so its mark, changed.
    static void notifyCellChanged(StringGrid *grid, int col, int row);
    // Tells a listening screen reader that the keyboard now works on this cell, whether through
    // the in-place editor over it or the sheet itself: it reads the cell, not an unnamed editor.
    static void notifyCellFocused(StringGrid *grid, int col, int row);

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QAccessibleInterface *caption() const override;
    QAccessibleInterface *summary() const override;
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // The selection follows the sheet's own clicks and keys, which mark; a screen reader cannot move it.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    // The spoken text of one cell, e.g. "Salmon, TUE, marked".
    static QString cellText(const StringGrid *grid, int col, int row);
    // A line about the whole sheet, e.g. "3 items, 7 days, 2 marked".
    static QString summaryText(const StringGrid *grid);

private:
    StringGrid *grid() const;
    // The cell's interface, made the first time it is asked for; null outside the grid.
    QAccessibleInterface *cell(int col, int row) const;
    QAccessibleInterface *existingCell(int col, int row) const;
    bool isCellSelected(int col, int row) const;

    mutable QHash<quint64, QAccessible::Id> m_cells;
    mutable QAccessible::Id m_caption = 0;
    mutable QAccessible::Id m_summary = 0;
};
