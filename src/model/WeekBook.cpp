#include "WeekBook.h"

#include "model/AppError.h"
#include "model/ArchiveStore.h"
#include "model/ArchivedWeek.h"
#include "model/Calendar.h"
#include "model/ItemList.h"
#include "model/NumberText.h"
#include "model/ScoreText.h"
#include "model/TextLines.h"
#include "model/WeekArchive.h"
#include "model/WeekCommands.h"
#include "model/WeekScore.h"

#include <QHash>
#include <QSet>
#include <QUndoStack>

#include <algorithm>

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

WeekBook::~WeekBook() = default;

namespace {

// The days of a row's marking area that hold a mark.
MarkedItem::Days markedDays(const SheetData &data, int row)
{
    MarkedItem::Days days = 0;
    const int lastCol = std::min(SheetShape::LastDayCol, data.colCount() - 1);
    for (int col = SheetShape::FirstDayCol; col <= lastCol; ++col) {
        if (isMark(data.cell(col, row)))
            days |= MarkedItem::Days(1u << (col - SheetShape::FirstDayCol));
    }
    return days;
}

// The rows of the marking area that have a mark, named by their row titles.
QList<MarkedItem> markedItems(const SheetData &data)
{
    QList<MarkedItem> items;
    const int lastRow = std::min(SheetShape::LastItemRow, data.rowCount() - 1);
    for (int row = SheetShape::FirstItemRow; row <= lastRow; ++row) {
        if (const MarkedItem::Days days = markedDays(data, row))
            items.append({MarkedItem::nameOf(data.cell(0, row)), days});
    }
    return items;
}

} // namespace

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
    for (Sheet which : Sheets)
        calculation.items[index(which)] = markedItems(sheet(which));
    return calculation;
}

bool WeekBook::apply(const Calculation &calculation, const ArchivedWeek &week)
{
    const int number = numberForNewWeek(week);
    if (number > 0) {
        ArchivedWeek numbered = week;
        numbered.number = number;
        m_archive->append(numbered);
    }
    const bool followed = number > 0 || !m_archiveStore || !m_archiveStore->isAvailable() || !calculation.kept;
    m_unfollowed += followed ? 0 : 1;
    m_calculatedAt.append(week.calculatedAt());
    setWeekScore(calculation.score);
    if (calculation.kept) {
        m_totals.append(scoreText(calculation.score));
        setRunningTotal(addToTotal(m_runningTotal, calculation.score));
    }
    emit calculated(calculation.score);
    setCanDelete(true);
    setCanCalculate(false);
    emit weeksChanged();
    return followed;
}

std::optional<QDateTime> WeekBook::lastCalculatedAt() const
{
    if (m_calculatedAt.isEmpty())
        return std::nullopt;
    return m_calculatedAt.last();
}

void WeekBook::takeBack(const Calculation &calculation, bool followed)
{
    // A week the archive could not take when it was made is not there to take back.
    if (!followed)
        --m_unfollowed;
    else if (m_archive)
        m_archive->takeLastAppended();
    if (!m_calculatedAt.isEmpty())
        m_calculatedAt.removeLast();
    if (calculation.kept) {
        m_totals.removeAt(m_totals.rowCount() - 1);
        setRunningTotal(subtractFromTotal(m_runningTotal, calculation.score));
    }
    setWeekScore(calculation.weekScoreBefore);
    setCanCalculate(calculation.couldCalculate);
    setCanDelete(calculation.couldDelete);
    emit weeksChanged();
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
    WeekArchive *archive = archiveForChange();
    // Which week, by the archive's own pairing of the totals before the removal.
    const int week = archive ? archive->removeTotal(row, m_totals.rowCount()) : -1;
    const bool unfollowed = !archive && m_archiveStore && m_archiveStore->isAvailable();
    m_unfollowed += unfollowed ? 1 : 0;
    setRunningTotal(subtractFromTotal(m_runningTotal, amount));
    m_totals.removeAt(row);
    emit weeksChanged();
    return {row, entry, amount, week, unfollowed};
}

void WeekBook::restoreTotal(const TotalRemoval &removal)
{
    if (removal.unfollowed)
        --m_unfollowed;
    else if (m_archive && m_archive->isWhole())
        m_archive->restoreTotal(removal.row, removal.week);
    m_totals.insert(removal.row, removal.entry);
    setRunningTotal(addToTotal(m_runningTotal, removal.amount));
    emit weeksChanged();
}

WeekArchive *WeekBook::openArchive()
{
    if (!m_archive && m_archiveStore && m_archiveStore->isAvailable()) {
        m_archive = std::make_unique<WeekArchive>(m_archiveStore);
        m_totalsBeside = m_totals.entries();
    }
    return m_archive.get();
}

WeekArchive *WeekBook::archive()
{
    WeekArchive *weeks = openArchive();
    if (weeks && !weeks->isWhole() && !m_storedAsked) {
        m_storedAsked = true;
        try {
            weeks->readStored(m_archiveStore->readWeeks(), m_totalsBeside);
        } catch (const AppError &e) {
            m_archiveProblem = e.detail();
        }
    }
    return weeks && weeks->isWhole() ? weeks : nullptr;
}

WeekArchive *WeekBook::archiveForChange()
{
    WeekArchive *weeks = archive();
    if (!weeks)
        tellUnusable(m_archiveProblem);
    return weeks;
}

int WeekBook::numberForNewWeek(const ArchivedWeek &week)
{
    WeekArchive *weeks = openArchive();
    if (!weeks)
        return 0;
    try {
        return std::max(m_archiveStore->lastNumber(week.date.year()), weeks->lastAddedNumber()) + 1;
    } catch (const AppError &e) {
        m_archiveProblem = e.detail();
        tellUnusable(m_archiveProblem);
        return 0;
    }
}

void WeekBook::tellUnusable(const QString &problem)
{
    if (!problem.isEmpty())
        emit archiveUnusable(problem);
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

} // namespace

// The marks are stored by row, beside the titles the sheet was saved with. Since every Calculate
// keeps each marked item with its days, a mark left beside another name would change the record:
// where each marked row's item is found once among the new titles, its marks go with it.
void WeekBook::moveMarksWithTitles(Sheet which, const QStringList &savedTitles, const QStringList &titles)
{
    // Lists that did not change leave every mark beside its item.
    if (std::equal(savedTitles.cbegin(), savedTitles.cend(), titles.cbegin(), titles.cend(), sameTitle))
        return;
    SheetData &data = sheet(which);
    const int lastRow = std::min<int>(SheetShape::LastItemRow, int(titles.size()) - 1);
    QList<int> marked;
    QList<int> renamed; // marked rows whose title changed
    for (int row = SheetShape::FirstItemRow; row <= lastRow; ++row) {
        if (!markedDays(data, row))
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
    QList<std::pair<int, MarkedItem::Days>> moving;
    for (int row : std::as_const(renamed)) {
        const MarkedItem::Days days = markedDays(data, row);
        for (int day = 0; day < SheetShape::DayCount; ++day) {
            if (MarkedItem::hasDay(days, day))
                data.setCell(SheetShape::FirstDayCol + day, row, QString());
        }
        moving.append({targets.value(row), days});
    }
    for (const auto &[to, days] : std::as_const(moving)) {
        for (int day = 0; day < SheetShape::DayCount; ++day) {
            if (MarkedItem::hasDay(days, day))
                data.setCell(SheetShape::FirstDayCol + day, to, MarkText);
        }
    }
}

QString WeekBook::runningTotalFile() const
{
    return replaceFirstLine(m_runningTotalFile, NumberText::write(m_runningTotal));
}
