#include "UserFolders.h"

#include <QDir>

namespace {

QString folderUnder(const char *variable, const QString &defaultUnderHome)
{
    const QString base = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(base))
        return QDir::cleanPath(base) + QStringLiteral("/vivelta");
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home) || QDir::cleanPath(home) == QLatin1String("/"))
        return QString();
    return QDir::cleanPath(home) + u'/' + defaultUnderHome + QStringLiteral("/vivelta");
}

} // namespace

namespace UserFolders {

QString config()
{
    return folderUnder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString state()
{
    return folderUnder("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

} // namespace UserFolders
