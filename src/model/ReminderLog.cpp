#include "ReminderLog.h"

#include "UserFolders.h"

namespace ReminderLog {

namespace {

const QString Group = QStringLiteral("Sent");
const QString MarkTodayKey = QStringLiteral("mark-today");
const QString EndWeekKey = QStringLiteral("end-week");

QDate dateOf(const SmallIniFile::Group &group, const QString &key)
{
    return QDate::fromString(group.values.value(key), Qt::ISODate);
}

} // namespace

QString path()
{
    const QString folder = UserFolders::state();
    return folder.isEmpty() ? QString() : folder + u'/' + FileName;
}

Loaded load(const QString &path)
{
    const SmallIniFile::Group group = SmallIniFile::read(path, Group);
    return {group.state, {dateOf(group, MarkTodayKey), dateOf(group, EndWeekKey)}};
}

QString save(const QString &path, const ReminderRules::Sent &sent)
{
    return SmallIniFile::write(
        path, Group,
        {{MarkTodayKey, sent.markToday.toString(Qt::ISODate)}, {EndWeekKey, sent.endWeek.toString(Qt::ISODate)}});
}

} // namespace ReminderLog
