#include "WeekBook.h"

#include "model/Calendar.h"
#include "model/ItemList.h"
#include "model/NumberText.h"
#include "model/ScoreText.h"
#include "model/TextLines.h"
#include "model/WeekCommands.h"
#include "model/WeekScore.h"

#include <QHash>
#include <QSet>
#include <QUndoStack>

WeekBook::WeekBook(QObject *parent)
    : QObject(parent)
    , m_history(new QUndoStack(this))
{
    for (SheetData *&sheet : m_sheets) {
        sheet = new SheetData(SheetShape::ColCount, SheetShape::DesignedRows, this);
        sheet->setColTitles({QString(), QStringLiteral("MON"), QStringLiteral("TUE"), QStringLiteral("WED"),
                             QStringLiteral("THU"), QStringLiteral("FRI"), QStringLiteral("SAT"),
                             QStringLiteral("SUN")});
        sheet->setRowTitles({QString(), QStringLiteral("Runner Beans"), QStringLiteral("Salmon"),
                             QStringLiteral("Cauliflower")});
    }
}

void WeekBook::arm(Sheet which)
{
    setArmed(which, true);
}

void WeekBook::disarm(Sheet which)
{
    setArmed(which, false);
}

void WeekBook::setArmed(Sheet which, bool armed)
{
    if (m_armed[index(which)] == armed)
        return;
    m_armed[index(which)] = armed;
    emit armedChanged(which, armed);
}

void WeekBook::selectCell(Sheet which, int col, int row)
{
    if (isArmed(which))
        editCell(which, col, row, MarkText);
}

void WeekBook::editCell(Sheet which, int col, int row, const QString &text, bool typed)
{
    SheetData &data = sheet(which);
    if (data.cell(col, row) == SheetData::cellText(text))
        return;
    if (col < 0 || row < 0 || col >= data.colCount() || row >= data.rowCount()) {
        data.setCell(col, row, text);
        return;
    }
    m_history->push(new CellEditCommand(*this, which, col, row, SheetData::cellText(text), typed));
}

void WeekBook::writeCell(Sheet which, int col, int row, const QString &text)
{
    sheet(which).setCell(col, row, text);
}

void WeekBook::setRunningTotal(qint32 total)
{
    if (m_runningTotal == total)
        return;
    m_runningTotal = total;
    emit runningTotalChanged(total);
}

void WeekBook::setWeekScore(qint32 score)
{
    if (m_weekScore == score)
        return;
    m_weekScore = score;
    emit weekScoreChanged(score);
}

void WeekBook::calculate()
{
    m_history->push(new CalculateCommand(*this));
}

WeekBook::Calculation WeekBook::countWeek() const
{
    Calculation calculation;
    calculation.weekScoreBefore = m_weekScore;
    calculation.couldCalculate = m_canCalculate;
    calculation.couldDelete = m_canDelete;
    calculation.score = ::weekScore(sheet(Sheet::Health), sheet(Sheet::Indulgence), sheet(Sheet::Exercise));
    calculation.kept = calculation.score > 0;
    return calculation;
}

void WeekBook::apply(const Calculation &calculation)
{
    setWeekScore(calculation.score);
    if (calculation.kept) {
        m_totals.append(scoreText(calculation.score));
        setRunningTotal(addToTotal(m_runningTotal, calculation.score));
    }
    emit calculated(calculation.score);
    setCanDelete(true);
    setCanCalculate(false);
    emit calculationMade(calculation);
}

void WeekBook::takeBack(const Calculation &calculation)
{
    if (calculation.kept) {
        m_totals.removeAt(m_totals.rowCount() - 1);
        setRunningTotal(subtractFromTotal(m_runningTotal, calculation.score));
    }
    setWeekScore(calculation.weekScoreBefore);
    setCanCalculate(calculation.couldCalculate);
    setCanDelete(calculation.couldDelete);
    emit calculationTakenBack(calculation);
}

void WeekBook::clearMarks()
{
    m_history->push(new ClearMarksCommand(*this));
}

WeekBook::Clearing WeekBook::emptyMarks()
{
    Clearing clearing;
    clearing.weekScoreBefore = m_weekScore;
    clearing.couldDelete = m_canDelete;
    for (Sheet which : Sheets) {
        SheetData &data = sheet(which);
        for (int col = 0; col < data.colCount(); ++col) {
            for (int row = 0; row < data.rowCount(); ++row) {
                if (isMark(data.cell(col, row)))
                    clearing.cells.append({which, col, row, data.cell(col, row)});
            }
        }
        ::clearMarks(data);
    }
    setWeekScore(0);
    setCanDelete(false);
    return clearing;
}

void WeekBook::restore(const Clearing &clearing)
{
    for (const ClearedCell &cell : clearing.cells)
        sheet(cell.sheet).setCell(cell.col, cell.row, cell.text);
    setWeekScore(clearing.weekScoreBefore);
    setCanDelete(clearing.couldDelete);
}

void WeekBook::startOn(const QDate &today)
{
    if (isLastDayOfWeek(today))
        offerCalculate();
}

void WeekBook::showRows()
{
    for (SheetData *sheet : m_sheets)
        sheet->setRowCount(SheetShape::ShownRows);
}

void WeekBook::offerCalculate()
{
    setCanCalculate(true);
}

void WeekBook::offerEndOfWeek()
{
    setCanCalculate(true);
    setCanDelete(true);
}

void WeekBook::setCanCalculate(bool can)
{
    if (m_canCalculate == can)
        return;
    m_canCalculate = can;
    emit canCalculateChanged(can);
}

void WeekBook::setCanDelete(bool can)
{
    if (m_canDelete == can)
        return;
    m_canDelete = can;
    emit canDeleteChanged(can);
}

void WeekBook::removeTotal(int row)
{
    // An entry that is not number text throws here, before anything changes.
    textToNumber(m_totals.entry(row));
    m_history->push(new RemoveTotalCommand(*this, row));
}

WeekBook::TotalRemoval WeekBook::takeTotal(int row)
{
    const QString entry = m_totals.entry(row);
    const qint32 amount = textToNumber(entry);
    setRunningTotal(subtractFromTotal(m_runningTotal, amount));
    m_totals.removeAt(row);
    const TotalRemoval removal{row, entry, amount};
    emit totalRemoved(removal);
    return removal;
}

void WeekBook::restoreTotal(const TotalRemoval &removal)
{
    m_totals.insert(removal.row, removal.entry);
    setRunningTotal(addToTotal(m_runningTotal, removal.amount));
    emit totalRestored(removal);
}

void WeekBook::setItemList(Sheet which, const QString &text)
{
    if (m_itemLists[index(which)] == text)
        return;
    m_itemLists[index(which)] = text;
    emit itemListChanged(which);
}

void WeekBook::sortItemList(Sheet which)
{
    const QStringList sorted = sortItemLines(splitLines(itemList(which)), itemCollator());
    setItemList(which, listFileText(sorted));
    const QStringList saved = sheet(which).cols(0);
    sheet(which).setRowTitles(sorted);
    moveMarksWithTitles(which, saved, sheet(which).cols(0));
}

namespace {

// A row without a name is saved as a space and titled with nothing.
bool sameTitle(const QString &a, const QString &b)
{
    return a == b || (a.trimmed().isEmpty() && b.trimmed().isEmpty());
}

bool hasMark(const SheetData &data, int row)
{
    for (int col = SheetShape::FirstDayCol; col <= SheetShape::LastDayCol; ++col) {
        if (isMark(data.cell(col, row)))
            return true;
    }
    return false;
}

QList<int> markedDays(const SheetData &data, int row)
{
    QList<int> cols;
    for (int col = SheetShape::FirstDayCol; col <= SheetShape::LastDayCol; ++col) {
        if (isMark(data.cell(col, row)))
            cols.append(col);
    }
    return cols;
}

} // namespace

// The marks are stored by row, beside the titles the sheet was saved with. Since every Calculate
// keeps each marked item with its days, a mark left beside another name would change the record:
// where each marked row's item is found once among the new titles, its marks go with it.
void WeekBook::moveMarksWithTitles(Sheet which, const QStringList &savedTitles, const QStringList &titles)
{
    SheetData &data = sheet(which);
    const int lastRow = std::min<int>(SheetShape::LastItemRow, int(titles.size()) - 1);
    QList<int> marked;
    QList<int> renamed; // marked rows whose title changed
    for (int row = SheetShape::FirstItemRow; row <= lastRow; ++row) {
        if (!hasMark(data, row))
            continue;
        marked.append(row);
        // A row saved without a name had no item for its marks to follow.
        const QString &saved = savedTitles.at(row);
        if (!sameTitle(saved, titles.at(row)) && !saved.trimmed().isEmpty())
            renamed.append(row);
    }
    if (renamed.isEmpty())
        return;
    // Every marked row must find its item exactly once among the new titles, and no two the same;
    // the first that does not ends the search.
    const auto onlyRowOf = [&titles, lastRow](const QString &title) {
        int found = -1;
        for (int row = SheetShape::FirstItemRow; row <= lastRow && !title.trimmed().isEmpty(); ++row) {
            if (titles.at(row) == title) {
                if (found >= 0)
                    return -1;
                found = row;
            }
        }
        return found;
    };
    QHash<int, int> targets;
    QSet<int> taken;
    bool followable = true;
    for (qsizetype i = 0; i < marked.size() && followable; ++i) {
        const int to = onlyRowOf(savedTitles.at(marked.at(i)));
        followable = to >= 0 && !taken.contains(to);
        taken.insert(to);
        targets.insert(marked.at(i), to);
    }
    if (!followable) {
        for (int row : std::as_const(renamed))
            m_renamedRows.append({which, row, savedTitles.at(row), titles.at(row)});
        return;
    }
    // Only the marks move; any other text stays in its cell.
    QList<std::pair<int, QList<int>>> moving;
    for (int row : std::as_const(renamed)) {
        const QList<int> cols = markedDays(data, row);
        for (int col : cols)
            data.setCell(col, row, QString());
        moving.append({targets.value(row), cols});
    }
    for (const auto &[to, cols] : std::as_const(moving)) {
        for (int col : cols)
            data.setCell(col, to, MarkText);
    }
}

QString WeekBook::runningTotalFile() const
{
    return replaceFirstLine(m_runningTotalFile, NumberText::write(m_runningTotal));
}
