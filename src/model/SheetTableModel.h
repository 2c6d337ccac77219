#pragma once

#include "model/WeekBook.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>

// One week sheet of the book as an ordinary table: a row for each item, a column for each day from
// Monday to Sunday, each cell marked or not. The rows are the sheet's rows that have an item's name
// or hold a mark, so no mark is ever out of sight. The book stays the one owner: a change made here
// is made on the sheet, and a change made there shows here at once.
class SheetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // True for the cells and the header of today's column.
    static constexpr int TodayRole = Qt::UserRole + 1;

    SheetTableModel(WeekBook &book, WeekBook::Sheet sheet, QObject *parent = nullptr);

    // The day the table takes for today: its columns are the days of today's week, each header
    // with its date ("Fri 8 Jan"), today's marked out. From the clock at first.
    QDate today() const { return m_today; }
    void setToday(const QDate &today);
    // Today's column; the column of a date of the shown week.
    int todayColumn() const { return columnOf(m_today); }
    int columnOf(const QDate &date) const;
    QDate dateOf(int column) const;

    WeekBook::Sheet sheet() const { return m_sheet; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Qt::CheckStateRole tells the mark; Qt::AccessibleTextRole and Qt::ToolTipRole say the cell
    // as a screen reader should: "Salmon, Tuesday, not marked".
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    bool isMarked(const QModelIndex &index) const;
    // Marks the cell, or empties it when it is marked.
    void setMarked(const QModelIndex &index, bool marked);
    // The item's name of a row as the user reads it ("Row 12" for a row without one).
    QString itemName(int row) const;
    // The sheet's cell of an index, and the index of a sheet's cell (invalid when not shown).
    QPoint sheetCell(const QModelIndex &index) const;
    QModelIndex indexOf(int col, int row) const;

    static QString dayName(int column);

private:
    void sheetCellChanged(int col, int row);
    void relist();
    QList<int> shownRows() const;
    bool rowHoldsMark(int row) const;

    WeekBook &m_book;
    const WeekBook::Sheet m_sheet;
    QList<int> m_rows; // the sheet's row of each table row
    QDate m_today;
};
