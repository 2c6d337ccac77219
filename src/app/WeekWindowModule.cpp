#include "WeekWindowModule.h"

#include "model/AppError.h"
#include "platform/WeekWindowFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

[[noreturn]] void cannotOpen(const QString &reason)
{
    throw AppError(QStringLiteral("The Week window cannot be opened: %1").arg(reason));
}

} // namespace

WeekWindowModule::WeekWindowModule(const QString &folder)
    : m_folder(folder)
{ }

QString WeekWindowModule::path() const
{
    const QString folder = m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
    return QDir(folder).filePath(QStringLiteral(VIVELTA_WEEK_MODULE));
}

const WeekWindowFactory &WeekWindowModule::factory()
{
    if (m_factory)
        return *m_factory;
    for (QObject *linked : QPluginLoader::staticInstances()) {
        if (const auto *factory = qobject_cast<WeekWindowFactory *>(linked))
            return *(m_factory = factory);
    }
    const QString file = path();
    if (!QFileInfo(file).isFile())
        cannotOpen(QStringLiteral("its module %1 is missing").arg(QDir::toNativeSeparators(file)));
    QPluginLoader loader(file);
    // Every symbol is bound now: a module that does not fit the program is told here, not in the
    // middle of a call.
    loader.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    QObject *instance = loader.instance();
    if (!instance)
        cannotOpen(loader.errorString());
    const auto *factory = qobject_cast<WeekWindowFactory *>(instance);
    if (!factory)
        cannotOpen(QStringLiteral("%1 is not its module").arg(QDir::toNativeSeparators(file)));
    return *(m_factory = factory);
}
