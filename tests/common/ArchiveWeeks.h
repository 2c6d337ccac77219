#pragma once

#include "model/ArchivedWeek.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Archived weeks written briefly in tests: week(u"2026-12-13 19:30:05", 90).item(Health, "Apples", "-T-----").
struct WeekMaker
{
    ArchivedWeek week;

    // Days as seven letters, Monday first: any letter but '-' marks the day.
    static ArchivedWeek::Days days(const char *pattern)
    {
        ArchivedWeek::Days days = 0;
        for (int day = 0; day < ArchivedWeek::DayCount && pattern[day]; ++day) {
            if (pattern[day] != '-')
                days |= ArchivedWeek::Days(1u << day);
        }
        return days;
    }
    WeekMaker &item(WeekBook::Sheet sheet, const QString &name, const char *pattern)
    {
        week.itemsOf(sheet).append({name, days(pattern)});
        return *this;
    }
    WeekMaker &status(ArchivedWeek::Status status)
    {
        week.status = status;
        return *this;
    }
    operator ArchivedWeek() const { return week; }
};

// A week calculated at when ("yyyy-MM-dd HH:mm:ss"), kept exactly when its score is above zero.
inline WeekMaker week(const QString &when, qint32 score)
{
    const QDateTime at = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    WeekMaker maker;
    maker.week.date = at.date();
    maker.week.time = at.time();
    maker.week.score = score;
    maker.week.status = score > 0 ? ArchivedWeek::Status::Kept : ArchivedWeek::Status::NotKept;
    return maker;
}

// The archive of a user who calculates every Sunday evening from 2 January 2000 on, for the
// given years, marking itemsPerWeek items of the three sheets on a few days each: the archive's
// growth is measured with it.
inline QList<ArchivedWeek> longArchive(int years, int itemsPerWeek = 30)
{
    static const QStringList names{
        QStringLiteral("Apples"), QStringLiteral("Porridge with berries"), QStringLiteral("Broccoli"),
        QStringLiteral("Brown rice"), QStringLiteral("Carrots"), QStringLiteral("Green salad"),
        QStringLiteral("Lentil soup"), QStringLiteral("Salmon"), QStringLiteral("Walnuts"),
        QStringLiteral("Water, 2 litres"), QStringLiteral("Chocolate"), QStringLiteral("Crisps"),
        QStringLiteral("Cake"), QStringLiteral("Fizzy drinks"), QStringLiteral("Takeaway"),
        QStringLiteral("Wine"), QStringLiteral("Cycling to work"), QStringLiteral("Running"),
        QStringLiteral("Swimming"), QStringLiteral("Yoga"), QStringLiteral("Walking 30 minutes")};
    QList<ArchivedWeek> weeks;
    const int weekCount = int(years * 365.25 / 7);
    const QDate first(2000, 1, 2);
    for (int w = 0; w < weekCount; ++w) {
        ArchivedWeek week;
        week.date = first.addDays(7 * qint64(w));
        week.time = QTime(19, 30, w % 60);
        int marks[3] = {};
        for (int i = 0; i < itemsPerWeek; ++i) {
            const auto sheet = WeekBook::Sheet(i % 3);
            const ArchivedWeek::Days days = ArchivedWeek::Days(((w + i) * 37) % 127 + 1);
            week.itemsOf(sheet).append({QStringLiteral("%1 %2").arg(names.at(i % names.size())).arg(i), days});
            marks[i % 3] += ArchivedWeek::dayCount(days);
        }
        week.score = 30 * marks[0] - 20 * marks[1] + 50 * marks[2];
        week.status = week.score > 0 ? ArchivedWeek::Status::Kept : ArchivedWeek::Status::NotKept;
        weeks.append(week);
    }
    return weeks;
}
