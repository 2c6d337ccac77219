#pragma once

#include "model/SmallIniFile.h"

#include <QString>
#include <QStringList>
#include <QTime>

// The reminders' settings, in reminders.ini in the user's settings folder: a [Reminders] group
// with enabled=true|false, time=HH:MM and sunday=true|false. The Reminders dialog writes it, a
// person may too; vivelta --remind follows it. Off until the user turns it on.
struct ReminderSettings
{
    static inline const QString FileName = QStringLiteral("reminders.ini");
    static inline const QString Group = QStringLiteral("Reminders");

    bool enabled = false;
    // From this time of day on, the day's reminder may be sent.
    QTime time = QTime(20, 0);
    // On Sunday, the reminder to end the week.
    bool sunday = true;

    // What the file gave; see below.
    struct Loaded;

    // The file in the user's settings folder; empty when there is no such folder.
    static QString path();
    static Loaded load(const QString &path);
    // An empty text, or why the file was not written.
    QString save(const QString &path) const;

    // "HH:MM", as the file holds the time.
    static QString timeText(const QTime &time);

    bool operator==(const ReminderSettings &) const = default;
};

struct ReminderSettings::Loaded
{
    SmallIniFile::State state = SmallIniFile::State::Missing;
    // The defaults for whatever the file does not hold or holds wrongly.
    ReminderSettings settings;
    // Each value that was not understood, for the user.
    QStringList problems;
};
