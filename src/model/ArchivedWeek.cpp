#include "ArchivedWeek.h"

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

ArchivedWeek ArchivedWeek::calculated(const WeekBook::Calculation &calculation, const QDateTime &when)
{
    ArchivedWeek week;
    const QDateTime local = when.toLocalTime();
    week.date = local.date();
    // Whole seconds, so that the week read back from its file is the same week.
    const QTime time = local.time();
    week.time = QTime(time.hour(), time.minute(), time.second());
    week.score = calculation.score;
    week.status = calculation.kept ? Status::Kept : Status::NotKept;
    week.items = calculation.items;
    return week;
}
