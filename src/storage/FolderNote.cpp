#include "storage/FolderNote.h"

#include "storage/FileErrors.h"
#include "storage/FileOps.h"

#include <cerrno>

#include <unistd.h>

namespace {

// Many runs' worth of lines; what is beyond is the oldest and goes first.
constexpr qint64 MaxNoteSize = 16 * 1024;

} // namespace

const QString FolderNote::FileName = QStringLiteral(".vivelta-note");

FolderNote::FolderNote(int dirFd)
    : m_dirFd(dirFd)
{
}

bool FolderNote::add(const QStringList &lines)
{
    if (lines.isEmpty())
        return true;
    QByteArray bytes;
    FileOps::readSmall(m_dirFd, FileName, MaxNoteSize, bytes);
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    while (bytes.size() > MaxNoteSize && bytes.indexOf('\n') >= 0)
        bytes.remove(0, bytes.indexOf('\n') + 1);
    if (FileOps::replaceWith(m_dirFd, FileName, bytes, 0600) && FileOps::sync(m_dirFd))
        return true;
    m_error = FileErrors::reasonOf(errno);
    return false;
}

QString FolderNote::text() const
{
    QByteArray bytes;
    if (!FileOps::readSmall(m_dirFd, FileName, MaxNoteSize, bytes))
        return QString();
    return QString::fromUtf8(bytes).trimmed();
}

void FolderNote::remove()
{
    ::unlinkat(m_dirFd, FileOps::native(FileName).constData(), 0);
}
