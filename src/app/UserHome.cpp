#include "UserHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <pwd.h>
#include <unistd.h>

namespace UserHome {

QString find()
{
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty()) {
        if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
            home = entry->pw_dir;
    }
    const QString path = QFile::decodeName(home);
    if (!QDir::isAbsolutePath(path) || QDir::cleanPath(path) == QLatin1String("/") || !QFileInfo(path).isDir())
        return QString();
    return path;
}

void settle()
{
    const QString home = find();
    if (qEnvironmentVariableIsEmpty("HOME") && !home.isEmpty())
        qputenv("HOME", QFile::encodeName(home));
    // The toolkit would take a relative one from the current folder, the data folder.
    if (!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")
        && !QDir::isAbsolutePath(qEnvironmentVariable("XDG_CONFIG_HOME")))
        qunsetenv("XDG_CONFIG_HOME");
    // Under /dev/null no folder can be made, so nothing is written and nothing is found.
    if (home.isEmpty() && qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

} // namespace UserHome
