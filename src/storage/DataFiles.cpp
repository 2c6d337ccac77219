#include "storage/DataFiles.h"

namespace DataFiles {

QString dataNameOf(const QString &entry)
{
    for (const QString &name : all()) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

QString entryFor(const QStringList &entries, const QString &name)
{
    const QString dataName = dataNameOf(name);
    const QString &preferred = dataName.isEmpty() ? name : dataName;
    const QString *lowest = nullptr;
    for (const QString &entry : entries) {
        if (entry == preferred)
            return entry;
        if (entry.compare(preferred, Qt::CaseInsensitive) == 0 && (!lowest || entry < *lowest))
            lowest = &entry;
    }
    return lowest ? *lowest : QString();
}

} // namespace DataFiles
