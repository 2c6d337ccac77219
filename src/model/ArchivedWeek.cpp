#include "ArchivedWeek.h"

#include "model/SheetData.h"
#include "model/WeekScore.h"

#include <bit>

namespace {

// The marking area of a week sheet: rows 1 to 100 under the day titles, columns 1 to 7 (MON to
// SUN) beside the row titles.
constexpr int FirstItemRow = 1;
constexpr int LastItemRow = 100;
constexpr int FirstDayCol = 1;

QList<ArchivedWeek::Item> markedItems(const SheetData &sheet)
{
    QList<ArchivedWeek::Item> items;
    const int lastRow = std::min(LastItemRow, sheet.rowCount() - 1);
    const int dayCols = std::min(ArchivedWeek::DayCount, sheet.colCount() - FirstDayCol);
    for (int row = FirstItemRow; row <= lastRow; ++row) {
        ArchivedWeek::Days days = 0;
        for (int day = 0; day < dayCols; ++day) {
            if (sheet.cell(FirstDayCol + day, row) == MarkText)
                days |= ArchivedWeek::Days(1u << day);
        }
        if (days)
            items.append({ArchivedWeek::itemName(sheet.cell(0, row)), days});
    }
    return items;
}

} // namespace

int ArchivedWeek::itemCount() const
{
    int count = 0;
    for (const QList<Item> &sheetItems : items)
        count += int(sheetItems.size());
    return count;
}

qint64 ArchivedWeek::sizeBound() const
{
    qint64 size = 0;
    for (const QList<Item> &sheetItems : items) {
        for (const Item &item : sheetItems)
            size += MaxItemLineSize + BytesPerNameCharacter * item.name.size();
    }
    return size > 0 ? size : MaxBareLineSize;
}

ArchivedWeek ArchivedWeek::withoutItems() const
{
    ArchivedWeek bare = *this;
    bare.items = {};
    return bare;
}

ArchivedWeek ArchivedWeek::fromBook(const WeekBook &book, const QDateTime &when)
{
    ArchivedWeek week;
    const QDateTime local = when.toLocalTime();
    week.date = local.date();
    // Whole seconds, so that the week read back from its file is the same week.
    const QTime time = local.time();
    week.time = QTime(time.hour(), time.minute(), time.second());
    week.score = ::weekScore(book.sheet(WeekBook::Sheet::Health), book.sheet(WeekBook::Sheet::Indulgence),
                             book.sheet(WeekBook::Sheet::Exercise));
    week.status = isKeptScore(week.score) ? Status::Kept : Status::NotKept;
    for (WeekBook::Sheet sheet : WeekBook::Sheets)
        week.itemsOf(sheet) = markedItems(book.sheet(sheet));
    return week;
}

QString ArchivedWeek::itemName(const QString &title)
{
    if (title.size() <= MaxNameLength)
        return title;
    qsizetype length = MaxNameLength;
    if (title.at(length - 1).isHighSurrogate())
        --length;
    return title.left(length);
}

int ArchivedWeek::dayCount(Days days)
{
    return std::popcount(unsigned(days));
}
