#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The program's own settings of the user's that QSettings keeps (the Week window's place), each an
// INI file in the user's configuration folder (~/.config/vivelta/NAME.ini), never in the data
// folder. They are read only as SmallIniFile reads a file a person may write: a file that is too
// large, or no regular file, is neither read nor written, and the settings keep their defaults.
namespace UserSettings {

// The Week window's: its place, and whether it was open when the program last closed.
inline const QString WeekWindow = QStringLiteral("week-window");

// The settings of NAME; null when they are kept nowhere (no home) or the file may not be read.
std::unique_ptr<QSettings> open(const QString &name);
// Where that file is, whether or not it exists; empty without a home.
QString path(const QString &name);

} // namespace UserSettings
