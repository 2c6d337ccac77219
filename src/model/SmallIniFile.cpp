/*
 * Reads and writes one group of an INI file through QSettings, with stateOf() as the gate before
 * both. Failures come back as a State from read() and as a message from write(), which takes its
 * refusals from problem().
 */
#include "SmallIniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace SmallIniFile {

State stateOf(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links, so a link to nothing lands here too. Calling it NotAFile keeps
    // write() from treating it as a missing file to create.
    if (!info.exists())
        return info.isSymLink() ? State::NotAFile : State::Missing;
    if (!info.isFile())
        return State::NotAFile;
    // A file of exactly 65536 bytes still passes.
    if (info.size() > MaxSize)
        return State::TooLarge;
    if (!info.isReadable())
        return State::Unreadable;
    return State::Read;
}

Group read(const QString &path, const QString &group)
{
    Group read;
    read.state = stateOf(path);
    if (read.state != State::Read)
        return read;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    for (const QString &key : settings.childKeys()) {
        // Values that QSettings decodes to another type, such as a byte array, are left out of the
        // result.
        const QVariant value = settings.value(key);
        // Commas make a list of a value; it is shown back as it was written.
        if (value.typeId() == QMetaType::QStringList)
            read.values.insert(key, value.toStringList().join(QStringLiteral(", ")));
        else if (value.typeId() == QMetaType::QString)
            read.values.insert(key, value.toString());
    }
    if (settings.status() == QSettings::AccessError)
        read.state = State::Unreadable;
    return read;
}

QString write(const QString &path, const QString &group, const QList<std::pair<QString, QString>> &values)
{
    const State state = stateOf(path);
    if (state != State::Read && state != State::Missing)
        return problem(state, path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder %1 cannot be made").arg(folder);
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    for (const auto &[key, value] : values)
        settings.setValue(key, value);
    settings.endGroup();
    // Writes now instead of in the destructor, so that the status checked next covers the write
    // itself.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return QStringLiteral("%1 cannot be written").arg(path);
    return QString();
}

QString problem(State state, const QString &path)
{
    // There is no default case, so a compiler that checks enum switches can point out a State
    // added later.
    switch (state) {
    case State::Read:
    case State::Missing:
        break;
    case State::NotAFile:
        return QStringLiteral("%1 is not a regular file").arg(path);
    case State::TooLarge:
        return QStringLiteral("%1 is larger than %2 KiB and was not read").arg(path).arg(MaxSize / 1024);
    case State::Unreadable:
        return QStringLiteral("%1 cannot be read").arg(path);
    }
    return QString();
}

} // namespace SmallIniFile
