#include "UserSettings.h"

#include <QDir>
#include <QFileInfo>

namespace UserSettings {

QString path(const QString &name)
{
    // The folder as the toolkit finds it for the program's settings (the user's XDG_CONFIG_HOME, or
    // where the start-up put it), asked of a name no file has: making settings reads their file.
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vivelta"),
                          QStringLiteral(".no-such-settings"));
    return QFileInfo(probe.fileName()).dir().filePath(name + QStringLiteral(".ini"));
}

std::unique_ptr<QSettings> open(const QString &name)
{
    // QSettings reads the whole file, and again before each write: a huge one would stall the program.
    const QFileInfo file(path(name));
    if (file.exists() && (!file.isFile() || file.size() > MaxFileSize))
        return nullptr;
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vivelta"), name);
}

} // namespace UserSettings
