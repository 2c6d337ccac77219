#include "ReminderSettings.h"

#include "UserFolders.h"

#include <QRegularExpression>

namespace {

const QString EnabledKey = QStringLiteral("enabled");
const QString TimeKey = QStringLiteral("time");
const QString SundayKey = QStringLiteral("sunday");

// A value from the file as a message shows it: a stranger's text, kept short.
QString shown(const QString &value)
{
    constexpr qsizetype Longest = 40;
    return value.size() <= Longest ? value : value.left(Longest) + u'…';
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A value the file may hold, or the default when it holds none; a value that is neither is told.
void readBool(const SmallIniFile::Group &group, const QString &key, bool &value, QStringList &problems)
{
    const auto found = group.values.constFind(key);
    if (found == group.values.constEnd())
        return;
    const QString text = found->trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        value = text == QLatin1String("true");
    else
        problems
            << QStringLiteral("%1=%2 is neither true nor false; %3 is used").arg(key, shown(*found), boolText(value));
}

void readTime(const SmallIniFile::Group &group, QTime &value, QStringList &problems)
{
    const auto found = group.values.constFind(TimeKey);
    if (found == group.values.constEnd())
        return;
    static const QRegularExpression pattern(QStringLiteral("^([01]?[0-9]|2[0-3]):([0-5][0-9])$"));
    const QRegularExpressionMatch match = pattern.match(found->trimmed());
    if (match.hasMatch())
        value = QTime(match.captured(1).toInt(), match.captured(2).toInt());
    else
        problems << QStringLiteral("%1=%2 is no time of day as HH:MM; %3 is used")
                        .arg(TimeKey, shown(*found), ReminderSettings::timeText(value));
}

} // namespace

QString ReminderSettings::path()
{
    const QString folder = UserFolders::config();
    return folder.isEmpty() ? QString() : folder + u'/' + FileName;
}

ReminderSettings::Loaded ReminderSettings::load(const QString &path)
{
    Loaded loaded;
    const SmallIniFile::Group group = SmallIniFile::read(path, Group);
    loaded.state = group.state;
    readBool(group, EnabledKey, loaded.settings.enabled, loaded.problems);
    readTime(group, loaded.settings.time, loaded.problems);
    readBool(group, SundayKey, loaded.settings.sunday, loaded.problems);
    return loaded;
}

QString ReminderSettings::save(const QString &path) const
{
    return SmallIniFile::write(
        path, Group, {{EnabledKey, boolText(enabled)}, {TimeKey, timeText(time)}, {SundayKey, boolText(sunday)}});
}

QString ReminderSettings::timeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm"));
}
