#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The user's own settings of the program, each an INI file in the user's configuration folder
// (~/.config/vivelta/NAME.ini), never in the data folder. A person may write them by hand, so a
// file is read only when it is small enough to be one: a larger one (a mistake, or a file grown
// without end) is neither read nor written, and the settings keep their defaults.
namespace UserSettings {

// Far above any settings file of the program's.
constexpr qint64 MaxFileSize = 64 * 1024;

// The Week window's: its place, and whether it was open when the program last closed.
inline const QString WeekWindow = QStringLiteral("week-window");

// The settings of NAME ("week-window", "reminders"); null when the file is too large.
std::unique_ptr<QSettings> open(const QString &name);
// Where that file is, whether or not it exists.
QString path(const QString &name);

} // namespace UserSettings
