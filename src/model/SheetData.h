#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QStringList>

// The data of one week sheet: a text for every cell, addressed by (column, row) from 0, the counts,
// the title rows and columns, and the current cell with its anchor. The grid widget shows it and
// keeps no cell data of its own, so everything here is testable without a window.
class SheetData : public QObject
{
    Q_OBJECT

public:
    // The largest counts a sheet file may ask for: far above a real week sheet (8 x 101), yet small
    // enough that no file can make the program allocate or later write more than a few megabytes.
    static constexpr int MaxRows = 10000;
    static constexpr int MaxCols = 100;
    // Parked: both corners lie beyond the last column and row of any sheet within those limits,
    // so no cell is drawn selected.
    static constexpr int ParkedCol = MaxCols + 1;
    static constexpr int ParkedRow = MaxRows + 1;

    explicit SheetData(int colCount = 5, int rowCount = 5, QObject *parent = nullptr);

    // Any cell may be written, even outside the counts; such text is kept but never shown, saved or counted.
    // A cell holds one line: see cellText.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    // The text as a cell keeps it: each line break or NUL made a space, since the sheet file
    // holds one line a row and a NUL ends a file's text.
    static QString cellText(const QString &text);
    // Where a cell is, as the user reads it: both numbers count from 1 and include the title
    // column and row, so cell (1, 1) is "Column 2,Row 2".
    static QString locationText(int col, int row);
    // Row `row` as the given texts, one a column: columns past the list's end are emptied,
    // those past the column count keep their texts. Raises cellChanged for each cell that changes.
    void setRowCells(int row, const QStringList &texts);

    int colCount() const { return m_colCount; }
    int rowCount() const { return m_rowCount; }
    void setColCount(int count);
    void setRowCount(int count);
    int fixedCols() const { return m_fixedCols; }
    int fixedRows() const { return m_fixedRows; }
    void setFixedCols(int count);
    void setFixedRows(int count);

    // Row i as colCount texts; column i as rowCount texts.
    QStringList rows(int row) const;
    QStringList cols(int col) const;

    QStringList rowTitles() const { return m_rowTitles; }
    void setRowTitles(const QStringList &titles);
    QStringList colTitles() const { return m_colTitles; }
    void setColTitles(const QStringList &titles);

    int col() const { return m_current.x(); }
    int row() const { return m_current.y(); }
    QPoint current() const { return m_current; }
    QPoint anchor() const { return m_anchor; }
    // The rectangle spanned by the anchor and the current cell.
    QRect selection() const;
    // Top-left becomes the anchor and bottom-right the current cell, as they are: no range check, no event.
    void setSelection(const QRect &rect);
    // Moves the current cell without asking anyone; the grid raises its select-cell event first.
    void setCurrent(int col, int row, bool moveAnchor = true);
    bool isParked() const;
    void park();

signals:
    void cellChanged(int col, int row);
    void layoutChanged();
    void selectionChanged();
    // Raised before a change of count pulls the current cell onto the last column or row.
    void selectCell(int col, int row, bool &canSelect);

private:
    static quint64 key(int col, int row) { return (quint64(quint32(col)) << 32) | quint32(row); }
    // Columns kept in a row's list: every column a sheet can have, and the parked one.
    static bool isRowColumn(int col) { return col >= 0 && col <= ParkedCol; }
    void storeInRow(QHash<int, QStringList>::iterator row, int col, const QString &text);
    void pullCurrentInside();

    // Each row that holds text keeps its cells in a list, so a whole row is read or written with
    // one lookup; a column outside any sheet goes to the far cells.
    QHash<int, QStringList> m_rows;
    QHash<quint64, QString> m_farCells;
    int m_colCount;
    int m_rowCount;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    QStringList m_rowTitles;
    QStringList m_colTitles;
    QPoint m_current{1, 1};
    QPoint m_anchor{1, 1};
};
