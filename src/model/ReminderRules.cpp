#include "ReminderRules.h"

#include "Calendar.h"
#include "ScoreText.h"

namespace ReminderRules {

namespace {

QString marksText(int count)
{
    return count == 1 ? QStringLiteral("1 mark") : QStringLiteral("%1 marks").arg(count);
}

} // namespace

Decision decide(const ReminderSettings &settings, const QDateTime &now, const WeekState &week, const Sent &sent)
{
    if (!settings.enabled)
        return {Kind::None, QStringLiteral("reminders are off")};
    if (now.time() < settings.time)
        return {Kind::None,
                QStringLiteral("not yet: the reminders come from %1").arg(ReminderSettings::timeText(settings.time))};
    const QDate today = now.date();
    const bool endOfWeek
        = isLastDayOfWeek(today) && settings.sunday && week.markCount() > 0 && !week.calculatedSince(mondayOf(today));
    if (endOfWeek) {
        if (sent.endWeek == today)
            return {Kind::None, QStringLiteral("the reminder to end the week was sent today")};
        return {Kind::EndWeek, QString()};
    }
    if (week.marksOn(today.dayOfWeek() - 1) > 0)
        return {Kind::None, QStringLiteral("today has marks")};
    if (week.calculatedSince(today))
        return {Kind::None, QStringLiteral("the week was calculated today")};
    if (sent.markToday == today)
        return {Kind::None, QStringLiteral("the reminder to mark today was sent today")};
    if (sent.endWeek == today)
        return {Kind::None, QStringLiteral("the reminder to end the week, sent today, stands for today's too")};
    return {Kind::MarkToday, QString()};
}

Sent afterSending(Sent sent, Kind kind, const QDate &today)
{
    if (kind == Kind::MarkToday)
        sent.markToday = today;
    else if (kind == Kind::EndWeek)
        sent.endWeek = today;
    return sent;
}

QString summary(Kind kind)
{
    switch (kind) {
    case Kind::None:
        break;
    case Kind::MarkToday:
        return QStringLiteral("Nothing marked for today yet");
    case Kind::EndWeek:
        return QStringLiteral("Time to end your week");
    }
    return QString();
}

QString body(Kind kind, const WeekState &week)
{
    switch (kind) {
    case Kind::None:
        break;
    case Kind::MarkToday:
        return QStringLiteral("Open the week to mark today's healthy food, indulgences and exercise.");
    case Kind::EndWeek:
        return QStringLiteral("This week so far: %1 (Healthy Food %2, Indulgences %3, Exercises %4), a week score "
                              "of %5. Calculate ends the week.")
            .arg(marksText(week.markCount()))
            .arg(week.marks[0])
            .arg(week.marks[1])
            .arg(week.marks[2])
            .arg(scoreText(week.score()));
    }
    return QString();
}

QString actionLabel()
{
    return QStringLiteral("Open the week");
}

} // namespace ReminderRules
