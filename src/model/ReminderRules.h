#pragma once

#include "model/ReminderSettings.h"
#include "model/WeekState.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Which reminder, if any, vivelta --remind sends: a pure rule of the settings, the moment, the week
// as it stands and what was sent already, so that every case is a line of a table.
//
// From the daily time on: on Sunday, when the Sunday reminder is on and the week holds marks but
// no Calculate fell in it (Monday to Sunday), the week's reminder; otherwise, when today has no
// mark on any sheet, the reminder to mark today, unless the week was calculated today. Each is
// sent once a day; on a Sunday when the week's reminder was sent, it stands for today's too.
namespace ReminderRules {

enum class Kind {
    None,
    MarkToday,
    EndWeek,
};

// The day each kind was last sent.
struct Sent
{
    QDate markToday;
    QDate endWeek;

    bool operator==(const Sent &) const = default;
};

struct Decision
{
    Kind kind = Kind::None;
    // Why nothing is sent, for the user.
    QString why;
};

Decision decide(const ReminderSettings &settings, const QDateTime &now, const WeekState &week, const Sent &sent);
// What sending the kind today makes of the sent days.
Sent afterSending(Sent sent, Kind kind, const QDate &today);

// The notification's words: its summary, its body and its action's label, all plain text.
QString summary(Kind kind);
QString body(Kind kind, const WeekState &week);
QString actionLabel();

} // namespace ReminderRules
