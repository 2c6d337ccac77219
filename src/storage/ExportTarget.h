#pragma once

#include "storage/Fd.h"

#include <QString>

class ReadOnlyFolder;

// The file an export is to replace, found once through folders held open, never by a path looked
// up again later: FILE's folder is opened, a final link in it is followed by hand, one link at a
// time, and the folder the file turns out to be in is the one it is replaced in. A link another
// user made in a folder anyone may write to and only owners may remove from (a sticky folder
// such as /tmp) is not followed, as the kernel's protected_symlinks refuses it, whether that
// setting is on or not. The data folder's files, its own names, its history and its week archive's
// folder are refused by the folder and the file reached (device and inode), whatever path led
// there. The file is then only ever replaced by a rename in the folder held, never written in
// place: a file that takes its name meanwhile loses that name and nothing else.
class ExportTarget
{
public:
    // path as the user gave it, relative to the current folder; data is the data folder.
    ExportTarget(const QString &path, const ReadOnlyFolder &data);

    // Why the file may not be replaced, in words for the user; empty when it may be.
    QString refusal() const { return m_refusal; }
    // The folder the file is replaced in, and its name there.
    int folder() const { return m_folder.get(); }
    QString entry() const { return m_entry; }

private:
    QString find(const QString &path);
    QString refuseData(const QString &path, const ReadOnlyFolder &data) const;
    bool isInside(const ReadOnlyFolder &data, const QString &name) const;

    Fd m_folder;
    QString m_entry;
    QString m_refusal;
};
