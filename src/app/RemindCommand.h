#pragma once

#include <QString>

#include <cstdio>
#include <functional>

// vivelta --remind: looks at the week of the data folder it is started in and sends at most one
// desktop notification, as the reminder rules (ReminderRules) say, then ends; the user's timer
// runs it every quarter of an hour. It follows reminders.ini in the user's settings folder and
// remembers what it sent in the user's state folder. It reads the data folder without the lock and
// writes nothing there; when Vivelta runs on the folder, it asks the running program for the week
// as it stands, through the channel a second start uses. When the user takes the notification's
// action, it opens the Week window as vivelta --week does.
namespace RemindCommand {

// How long the notification's action is answered; then the notification is taken back, so that
// no button is left that nobody answers.
constexpr int ActionWaitMs = 10 * 60 * 1000;

// Opens the Week window of the program on the folder; an empty text, or why not.
using WeekOpener = std::function<QString(const QString &folder)>;
// The running program's, or else the program started on the folder with --week.
QString openWeek(const QString &folder);

// Exit code: 0 sent, or nothing to send; 1 when the settings, the week or what was sent cannot be
// read, or no notification service can be reached, the reason on err. With dryRun, what would be
// sent, or why nothing, goes to out instead, and nothing is sent or remembered.
int run(const QString &folder, bool dryRun, std::FILE *out = stdout, std::FILE *err = stderr,
        const WeekOpener &opener = openWeek, int actionWaitMs = ActionWaitMs);

} // namespace RemindCommand
