#include "storage/FolderNote.h"

#include "storage/FileErrors.h"
#include "storage/FileOps.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace {

// Many runs' worth of lines; what is beyond is the oldest and goes first.
constexpr qint64 MaxNoteSize = 16 * 1024;
// One notice may quote a stranger's text of any length (a damaged line of a file): past this it is
// cut, so that it never crowds out the others.
constexpr qsizetype MaxLineSize = 1024;

const QByteArray CutMark = QStringLiteral("\u2026").toUtf8();

// The notice as one line of the note, at most limit bytes of UTF-8: cut with a mark where it was
// cut, never inside a character.
QByteArray noteLine(QString notice, qsizetype limit)
{
    notice.replace(u'\r', u' ').replace(u'\n', u' ');
    QByteArray bytes = notice.toUtf8();
    if (bytes.size() <= limit)
        return bytes;
    qsizetype cut = std::max<qsizetype>(0, limit - CutMark.size());
    while (cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes + CutMark;
}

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
    // Every line of this run fits: each is cut to its share of the note at most.
    const qsizetype limit = std::min(MaxLineSize, qsizetype(MaxNoteSize / lines.size()) - 1);
    for (const QString &line : lines)
        bytes += noteLine(line, limit) + '\n';
    // Earlier runs' lines make room, oldest first; the newest line always stays.
    for (qsizetype end; bytes.size() > MaxNoteSize && (end = bytes.indexOf('\n')) + 1 < bytes.size();)
        bytes.remove(0, end + 1);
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
