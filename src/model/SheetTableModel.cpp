#include "SheetTableModel.h"

#include "model/Clock.h"
#include "model/SheetWords.h"
#include "model/WeekScore.h"

#include <QFont>
#include <QLocale>
#include <QPoint>

using SheetShape::DayCount;
using SheetShape::FirstDayCol;

SheetTableModel::SheetTableModel(WeekBook &book, WeekBook::Sheet sheet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_book(book)
    , m_sheet(sheet)
    , m_rows(shownRows())
    , m_today(Clock::now().date())
{
    const SheetData &data = m_book.sheet(m_sheet);
    connect(&data, &SheetData::cellChanged, this, &SheetTableModel::sheetCellChanged);
    connect(&data, &SheetData::layoutChanged, this, &SheetTableModel::relist);
}

QList<int> SheetTableModel::shownRows() const
{
    const SheetData &data = m_book.sheet(m_sheet);
    QList<int> rows;
    const int last = std::min(data.rowCount(), SheetShape::ShownRows);
    for (int row = data.fixedRows(); row < last; ++row) {
        if (!data.cell(0, row).trimmed().isEmpty() || rowHoldsMark(row))
            rows.append(row);
    }
    return rows;
}

bool SheetTableModel::rowHoldsMark(int row) const
{
    const SheetData &data = m_book.sheet(m_sheet);
    for (int col = FirstDayCol; col <= SheetShape::LastDayCol; ++col) {
        if (isMark(data.cell(col, row)))
            return true;
    }
    return false;
}

void SheetTableModel::relist()
{
    const QList<int> rows = shownRows();
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void SheetTableModel::sheetCellChanged(int col, int row)
{
    const int at = int(m_rows.indexOf(row));
    // A name given or taken, or a first or last mark in a row without a name, changes the rows.
    const bool shown = row < SheetShape::ShownRows && row >= m_book.sheet(m_sheet).fixedRows()
        && (!m_book.sheet(m_sheet).cell(0, row).trimmed().isEmpty() || rowHoldsMark(row));
    if (shown != (at >= 0)) {
        relist();
        return;
    }
    if (at < 0)
        return;
    if (col == 0) {
        emit headerDataChanged(Qt::Vertical, at, at);
        emit dataChanged(index(at, 0), index(at, DayCount - 1));
    } else if (SheetShape::isDayCol(col)) {
        emit dataChanged(index(at, col - FirstDayCol), index(at, col - FirstDayCol));
    }
}

int SheetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SheetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : DayCount;
}

void SheetTableModel::setToday(const QDate &today)
{
    if (today == m_today)
        return;
    m_today = today;
    emit headerDataChanged(Qt::Horizontal, 0, DayCount - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, DayCount - 1), {TodayRole});
}

QDate SheetTableModel::dateOf(int column) const
{
    // Monday is day 1 of the week.
    return m_today.addDays(column + 1 - m_today.dayOfWeek());
}

int SheetTableModel::columnOf(const QDate &date) const
{
    const qint64 column = dateOf(0).daysTo(date);
    return column >= 0 && column < DayCount ? int(column) : -1;
}

QString SheetTableModel::dayName(int column)
{
    return SheetWords::dayName(column + FirstDayCol);
}

QString SheetTableModel::itemName(int row) const
{
    const int sheetRow = m_rows.value(row, -1);
    return sheetRow < 0 ? QString() : SheetWords::itemName(m_book.sheet(m_sheet), sheetRow);
}

QVariant SheetTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const bool marked = isMarked(index);
    switch (role) {
    case Qt::CheckStateRole:
        return marked ? Qt::Checked : Qt::Unchecked;
    case TodayRole:
        return index.column() == todayColumn();
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: {
        const QPoint cell = sheetCell(index);
        return SheetWords::cellSentence(m_book.sheet(m_sheet), cell.x(), cell.y(), index.column() == todayColumn());
    }
    default:
        return QVariant();
    }
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < DayCount) {
        const bool today = section == todayColumn();
        switch (role) {
        case Qt::DisplayRole:
            return QLocale().toString(dateOf(section), tr("ddd d MMM"));
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole: {
            const QString day = tr("%1 %2").arg(dayName(section), QLocale().toString(dateOf(section), tr("d MMMM")));
            return today ? tr("%1, today").arg(day) : day;
        }
        case Qt::FontRole: {
            QFont bold;
            bold.setBold(today);
            return today ? QVariant(bold) : QVariant();
        }
        case TodayRole:
            return today;
        default:
            return QVariant();
        }
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return QVariant();
    return itemName(section);
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex &index) const
{
    // Marked through the view's own choice of cells, never by an editor.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool SheetTableModel::isMarked(const QModelIndex &index) const
{
    const QPoint cell = sheetCell(index);
    return cell.y() >= 0 && isMark(m_book.sheet(m_sheet).cell(cell.x(), cell.y()));
}

void SheetTableModel::setMarked(const QModelIndex &index, bool marked)
{
    const QPoint cell = sheetCell(index);
    if (cell.y() < 0 || marked == isMarked(index))
        return;
    m_book.editCell(m_sheet, cell.x(), cell.y(), marked ? MarkText : QString());
}

QPoint SheetTableModel::sheetCell(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return QPoint(-1, -1);
    return QPoint(index.column() + FirstDayCol, m_rows.at(index.row()));
}

QModelIndex SheetTableModel::indexOf(int col, int row) const
{
    const int at = int(m_rows.indexOf(row));
    return at >= 0 && SheetShape::isDayCol(col) ? index(at, col - FirstDayCol) : QModelIndex();
}
