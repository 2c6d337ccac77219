#include "storage/DataFolder.h"

#include "storage/AppError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

AppError cannotOpen(const QString &name)
{
    return AppError(QStringLiteral("Cannot open file %1").arg(name));
}

AppError cannotCreate(const QString &name)
{
    return AppError(QStringLiteral("Cannot create file %1").arg(name));
}

AppError streamWriteError()
{
    return AppError(QStringLiteral("Stream write error"));
}

// QSaveFile::commit syncs too but ignores a failure, and would then rename a file whose data
// may never reach the disk; a failure here cancels the replacement instead.
bool syncToDisk(QSaveFile &file)
{
#ifdef Q_OS_UNIX
    int result;
    do {
        result = ::fsync(file.handle());
    } while (result != 0 && errno == EINTR);
    // EINVAL: the file system cannot sync at all, which is no sign of lost data.
    return result == 0 || errno == EINVAL;
#else
    return file.flush();
#endif
}

} // namespace

DataFolder::DataFolder(const QString &path)
    : m_path(path.isEmpty() ? QDir::currentPath() : path)
{
}

QString DataFolder::readText(const QString &name)
{
    FileRecord &record = m_files[key(name)];
    const QString diskName = existingName(name);
    if (diskName.isEmpty()) {
        record.state = ReadState::Missing;
        throw cannotOpen(name);
    }
    return readTextFrom(diskName, name, record);
}

QString DataFolder::readTextFrom(const QString &diskName, const QString &name, FileRecord &record)
{
    QFile file(filePath(diskName));
    if (!file.open(QIODevice::ReadOnly)) {
        record.state = ReadState::Unreadable;
        throw cannotOpen(name);
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        record.state = ReadState::Unreadable;
        throw cannotOpen(name);
    }
    TextEncoding::Decoded decoded = TextEncoding::decode(bytes);
    record.state = ReadState::Read;
    record.encoding = decoded.encoding;
    return decoded.text;
}

void DataFolder::markFailed(const QString &name)
{
    m_files[key(name)].state = ReadState::Failed;
}

DataFolder::ReadState DataFolder::readState(const QString &name) const
{
    return m_files.value(key(name)).state;
}

Encoding DataFolder::encoding(const QString &name) const
{
    return m_files.value(key(name)).encoding;
}

void DataFolder::writeText(const QString &name, const QString &text)
{
    FileRecord &record = m_files[key(name)];
    const Encoding encoding = TextEncoding::encodingFor(text, record.encoding);
    writeBytes(name, TextEncoding::encode(text, encoding));
    record.encoding = encoding;
}

void DataFolder::saveText(const QString &name, const QString &text)
{
    const QString diskName = existingName(name);
    if (!diskName.isEmpty()) {
        switch (readState(name)) {
        case ReadState::NotReached:
        case ReadState::Unreadable:
            // Its stored data never reached the program; writing would replace it with nothing.
            return;
        case ReadState::Failed:
            // The user may want what the program could not read; keep it beside the new file.
            backUp(diskName);
            break;
        case ReadState::Read:
        case ReadState::Missing:
            break;
        }
    }
    writeText(name, text);
}

QString DataFolder::existingName(const QString &name) const
{
    const QStringList entries = QDir(m_path).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList matches;
    for (const QString &entry : entries) {
        if (entry == name)
            return entry;
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matches.append(entry);
    }
    if (matches.isEmpty())
        return QString();
    // Code-unit order, so the choice does not depend on the user's language settings.
    return *std::min_element(matches.cbegin(), matches.cend());
}

QString DataFolder::filePath(const QString &diskName) const
{
    return QDir(m_path).filePath(diskName);
}

void DataFolder::writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString diskName = existingName(name);
    // The whole content goes to a temporary file in the same folder, which replaces the old file
    // only once it is complete. Unbuffered, so a full disk shows up as a short write here rather
    // than inside the commit's final flush, where it could go unnoticed.
    QSaveFile file(filePath(diskName.isEmpty() ? name : diskName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw cannotCreate(name);
    if (file.write(bytes) != bytes.size() || !syncToDisk(file)) {
        file.cancelWriting();
        throw streamWriteError();
    }
    if (!file.commit())
        throw file.error() == QFileDevice::WriteError ? streamWriteError() : cannotCreate(name);
    syncFolder();
}

void DataFolder::backUp(const QString &diskName)
{
    QFile file(filePath(diskName));
    if (!file.open(QIODevice::ReadOnly))
        throw cannotOpen(diskName);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen(diskName);
    writeBytes(diskName + QLatin1String(".bak"), bytes);
}

void DataFolder::syncFolder() const
{
#ifdef Q_OS_UNIX
    // The rename is only durable once the folder's entry is on disk. The new content is already
    // complete and in place, so a failure here has nothing left to report or undo.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
#endif
}
