#pragma once

#include "model/ReminderRules.h"
#include "model/SmallIniFile.h"

#include <QString>

// What vivelta --remind sent, so that it reminds once a day of each kind: the day each kind was
// last sent, in reminders-sent.ini in the user's state folder, never in the data folder.
namespace ReminderLog {

inline const QString FileName = QStringLiteral("reminders-sent.ini");

// The file in the user's state folder; empty when there is no such folder.
QString path();

struct Loaded
{
    SmallIniFile::State state = SmallIniFile::State::Missing;
    ReminderRules::Sent sent; // days that do not read as dates are left empty
};
Loaded load(const QString &path);
// An empty text, or why it was not written.
QString save(const QString &path, const ReminderRules::Sent &sent);

} // namespace ReminderLog
