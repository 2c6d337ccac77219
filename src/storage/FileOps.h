#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "storage/Fd.h"

struct stat;

// Small file operations relative to an open folder, shared by the save journal and the version
// history. Names are single entries of that folder, never paths.
namespace FileOps {

using ::Fd;

QByteArray native(const QString &name);

// The folder name in the folder, opened (and created first when create is set).
Fd openFolder(int dirFd, const QString &name, bool create);
// fsync, repeated after a signal; a file system that cannot sync at all is no sign of lost data.
bool sync(int fd);
bool writeAll(int fd, const QByteArray &bytes);
bool copyAll(int from, int to);
// The entry itself, a link not followed.
bool statEntry(int dirFd, const QString &name, struct stat &info);
// The names in the folder, "." and ".." left out, in code-unit order.
QStringList entries(int dirFd);
// Reads fd to its end, but at most limit + 1 bytes, so that a file growing without end is cut
// short and a result longer than limit tells that it is too large. False on a read error.
bool readUpTo(int fd, qint64 limit, QByteArray &bytes);
// The whole of a small regular file; false when it is missing, no regular file or above limit.
bool readSmall(int dirFd, const QString &name, qint64 limit, QByteArray &bytes);

// A fresh name for a temporary beside name: ".name.vivelta-" and six letters or digits, the form
// the leftover clean-up of the data folder removes and nothing else has; never "seeded", which an
// earlier launcher used and removes itself.
QString temporaryName(const QString &name);
// Whether entry has that form: one entry of a folder (no "/", no NUL, neither "." nor ".." before
// the suffix), so that it can never reach outside the folder it is looked up in.
bool isTemporaryName(const QString &entry);
// Whether entry is a temporary beside exactly name.
bool isTemporaryOf(const QString &entry, const QString &name);
// The name a temporary stands beside: "name" for ".name.vivelta-Ab12Cd"; empty for any other entry.
QString temporaryBase(const QString &entry);
// A new file under a fresh temporary name beside name, opened for writing; its name goes to
// tempName. Closed when none could be made, errno telling why.
Fd createTemporary(int dirFd, const QString &name, unsigned mode, QString &tempName);
// Removes the regular files that are temporaries beside exactly name: what a replacement that a
// kill cut short left. Links and anything else under such a name stay.
void removeTemporariesOf(int dirFd, const QString &name);

// Writes bytes into a new file under a temporary name, syncs it and renames it over name, so a
// kill leaves the old file or the new one. False on any failure, with nothing left behind and
// errno telling why; the folder itself is not synced.
bool replaceWith(int dirFd, const QString &name, const QByteArray &bytes, unsigned mode = 0644);
// Writes bytes into a new file name of the folder, which must not exist yet, and syncs it. False on
// any failure, with errno telling why.
bool writeNew(int dirFd, const QString &name, const QByteArray &bytes, unsigned mode = 0644);
// Copies the regular file fromName of fromDir into a new synced temporary of toDir, keeping its
// permissions, and returns that temporary's name, or an empty text on failure (errno tells why).
// A link is followed only when followLink is set: a name read from a folder may lead anywhere.
QString copyToTemporary(int fromDir, const QString &fromName, int toDir, const QString &toName,
                        bool followLink = false);

} // namespace FileOps
