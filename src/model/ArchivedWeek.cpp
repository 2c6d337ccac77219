#include "ArchivedWeek.h"

int ArchivedWeek::itemCount() const
{
    int count = 0;
    for (const QList<Item> &sheetItems : items)
        count += int(sheetItems.size());
    return count;
}

std::optional<ArchivedWeek::Marks> ArchivedWeek::sheetMarks() const
{
    if (marks || itemsUnread)
        return marks;
    if (itemCount() == 0 && score != 0)
        return std::nullopt;
    Marks counted{};
    for (size_t sheet = 0; sheet < items.size(); ++sheet) {
        for (const Item &item : items[sheet])
            counted[sheet] += dayCount(item.days);
    }
    return counted;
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
