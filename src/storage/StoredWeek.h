#pragma once

#include "model/WeekState.h"

#include <QDate>
#include <QString>

#include <optional>

class ReadOnlyFolder;

// The week a data folder holds, read without the lock and without writing anything, as one save
// left it (see ReadOnlyFolder::readSave): the three sheets and, when asked, the latest Calculate
// since a day. For a reminder while no program runs on the folder.
namespace StoredWeek {

struct Read
{
    std::optional<WeekState> week; // nothing when it could not be read; error tells why
    QString error;
};

// The sheets and the latest Calculate on or after since.
Read read(ReadOnlyFolder &folder, const QDate &since);
// Only the latest Calculate on or after since, for the week a running program tells.
Read calculation(ReadOnlyFolder &folder, const QDate &since);

} // namespace StoredWeek
