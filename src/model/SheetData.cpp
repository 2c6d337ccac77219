#include "SheetData.h"

#include <algorithm>

SheetData::SheetData(int colCount, int rowCount, QObject *parent)
    : QObject(parent)
    , m_colCount(std::max(colCount, 1))
    , m_rowCount(std::max(rowCount, 1))
{
    m_fixedCols = std::min(m_fixedCols, m_colCount - 1);
    m_fixedRows = std::min(m_fixedRows, m_rowCount - 1);
}

QString SheetData::cell(int col, int row) const
{
    if (!isRowColumn(col))
        return m_farCells.value(key(col, row));
    const auto it = m_rows.constFind(row);
    return it != m_rows.cend() && col < it->size() ? it->at(col) : QString();
}

namespace {

bool breaksLine(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\0';
}

bool holdsLineBreak(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), breaksLine);
}

} // namespace

QString SheetData::cellText(const QString &text)
{
    // Nearly every text holds no such character: it is shared as it is, not copied.
    if (!holdsLineBreak(text))
        return text;
    QString oneLine = text;
    std::replace_if(oneLine.begin(), oneLine.end(), breaksLine, QChar(u' '));
    return oneLine;
}

void SheetData::setCell(int col, int row, const QString &given)
{
    const QString text = cellText(given);
    if (!isRowColumn(col)) {
        const quint64 k = key(col, row);
        const QString before = m_farCells.value(k);
        if (before == text)
            return;
        if (text.isEmpty())
            m_farCells.remove(k);
        else
            m_farCells.insert(k, text);
        emit cellChanged(col, row);
        return;
    }
    auto it = m_rows.find(row);
    const QString before = it != m_rows.end() && col < it->size() ? it->at(col) : QString();
    if (before == text)
        return;
    storeInRow(it == m_rows.end() ? m_rows.insert(row, {}) : it, col, text);
    emit cellChanged(col, row);
}

void SheetData::setRowCells(int row, const QStringList &texts)
{
    // Cell by cell, so that whoever shows the sheet hears of every cell that changed.
    for (int c = 0; c < m_colCount; ++c)
        setCell(c, row, c < texts.size() ? texts.at(c) : QString());
}

void SheetData::storeInRow(QHash<int, QStringList>::iterator row, int col, const QString &text)
{
    // A row is filled cell by cell as a sheet loads: room for the whole row at once.
    if (col >= row->size())
        row->resize(std::max(col + 1, m_colCount));
    (*row)[col] = text;
}

void SheetData::setColCount(int count)
{
    count = std::max(count, 1);
    if (count <= m_fixedCols)
        m_fixedCols = count - 1;
    if (count == m_colCount)
        return;
    m_colCount = count;
    emit layoutChanged();
    pullCurrentInside();
}

void SheetData::setRowCount(int count)
{
    count = std::max(count, 1);
    if (count <= m_fixedRows)
        m_fixedRows = count - 1;
    if (count == m_rowCount)
        return;
    m_rowCount = count;
    emit layoutChanged();
    pullCurrentInside();
}

void SheetData::setFixedCols(int count)
{
    count = std::clamp(count, 0, m_colCount - 1);
    if (count == m_fixedCols)
        return;
    m_fixedCols = count;
    emit layoutChanged();
}

void SheetData::setFixedRows(int count)
{
    count = std::clamp(count, 0, m_rowCount - 1);
    if (count == m_fixedRows)
        return;
    m_fixedRows = count;
    emit layoutChanged();
}

QStringList SheetData::rows(int row) const
{
    QStringList texts = m_rows.value(row);
    texts.resize(m_colCount);
    return texts;
}

QStringList SheetData::cols(int col) const
{
    QStringList texts;
    texts.reserve(m_rowCount);
    for (int r = 0; r < m_rowCount; ++r)
        texts.append(cell(col, r));
    return texts;
}

void SheetData::setRowTitles(const QStringList &titles)
{
    m_rowTitles = titles;
    for (int r = 0; r < m_rowCount; ++r)
        setCell(0, r, QString());
    const int n = std::min<qsizetype>(titles.size(), m_rowCount);
    for (int r = 0; r < n; ++r)
        setCell(0, r, titles.at(r));
}

void SheetData::setColTitles(const QStringList &titles)
{
    m_colTitles = titles;
    for (int c = 0; c < m_colCount; ++c)
        setCell(c, 0, QString());
    const int n = std::min<qsizetype>(titles.size(), m_colCount);
    for (int c = 0; c < n; ++c)
        setCell(c, 0, titles.at(c));
}

QRect SheetData::selection() const
{
    return QRect(m_anchor, m_current).normalized();
}

void SheetData::setSelection(const QRect &rect)
{
    const QPoint anchor = rect.topLeft();
    const QPoint current = rect.bottomRight();
    if (anchor == m_anchor && current == m_current)
        return;
    m_anchor = anchor;
    m_current = current;
    emit selectionChanged();
}

void SheetData::setCurrent(int col, int row, bool moveAnchor)
{
    const QPoint current(col, row);
    const QPoint anchor = moveAnchor ? current : m_anchor;
    if (current == m_current && anchor == m_anchor)
        return;
    m_current = current;
    m_anchor = anchor;
    emit selectionChanged();
}

bool SheetData::isParked() const
{
    return m_current.x() >= m_colCount && m_current.y() >= m_rowCount && m_anchor.x() >= m_colCount
        && m_anchor.y() >= m_rowCount;
}

void SheetData::park()
{
    setSelection(QRect(QPoint(ParkedCol, ParkedRow), QPoint(ParkedCol, ParkedRow)));
}

void SheetData::pullCurrentInside()
{
    const int col = std::min(m_current.x(), m_colCount - 1);
    const int row = std::min(m_current.y(), m_rowCount - 1);
    if (col == m_current.x() && row == m_current.y())
        return;
    bool canSelect = true;
    emit selectCell(col, row, canSelect);
    if (canSelect)
        setCurrent(col, row, true);
}

QString SheetData::locationText(int col, int row)
{
    return QStringLiteral("Column %1,Row %2").arg(col + 1).arg(row + 1);
}
