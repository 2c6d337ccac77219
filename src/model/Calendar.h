#pragma once

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>

// "Sunday" to "Saturday"; index 0 is Sunday.
QStringList dayNameList();

// Sunday 0 to Saturday 6, the index into dayNameList().
int dayIndex(const QDate &date);
QString dayName(const QDate &date);
// The week runs from Monday to Sunday: a Sunday is its last day, when the week may be counted.
bool isLastDayOfWeek(const QDate &date);
// The Monday the date's week begins with.
QDate mondayOf(const QDate &date);

// The locale's short date; "M/d/yy" for the C and POSIX locales, which have no regional format.
QString shortDateText(const QDate &date, const QLocale &locale);

// The locale's long time with hour, minutes, seconds and, on a 12-hour clock, the morning or
// afternoon marker, but no time zone; the C and POSIX locales give "h:mm:ss am" and "h:mm:ss pm".
QString longTimeText(const QTime &time, const QLocale &locale);

// A QLocale time format with its time-zone fields removed, together with the brackets, the
// spacing and the comma that only served to set them apart.
QString timeFormatWithoutZone(const QString &format);

// The text of a status bar panel: three spaces, then the text.
QString panelText(const QString &text);
