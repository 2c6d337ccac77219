#include "UserSettings.h"

#include "model/SmallIniFile.h"
#include "model/UserFolders.h"

#include <QDir>

namespace UserSettings {

QString path(const QString &name)
{
    const QString folder = UserFolders::config();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name + QStringLiteral(".ini"));
}

std::unique_ptr<QSettings> open(const QString &name)
{
    // QSettings reads the whole file, and again before each write: a huge one would stall the program.
    const QString file = path(name);
    const SmallIniFile::State state = file.isEmpty() ? SmallIniFile::State::NotAFile : SmallIniFile::stateOf(file);
    if (state != SmallIniFile::State::Read && state != SmallIniFile::State::Missing)
        return nullptr;
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

} // namespace UserSettings
