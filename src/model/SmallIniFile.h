#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// A small INI file of the user's own, such as the reminders' settings, which a person or an
// administrator may write by hand: read through QSettings only once it is known to be a readable
// regular file of at most MaxSize bytes, so that a huge file, a FIFO or a device in its place never
// stalls a read. What it holds is only text, for the caller to check.
namespace SmallIniFile {

constexpr qint64 MaxSize = 64 * 1024;

enum class State {
    Read,
    Missing,
    NotAFile, // a folder, a FIFO, a device
    TooLarge, // above MaxSize: not read
    Unreadable,
};

struct Group
{
    State state = State::Missing;
    // Each key of the group with its text (a list, written with commas, as one text).
    QHash<QString, QString> values;
};

// What stands at path, looked at without reading it.
State stateOf(const QString &path);
Group read(const QString &path, const QString &group);
// Sets the keys of the group, keeping the file's other groups and keys, and makes the file's folder
// when it is missing. Only a missing file or one that read() reads is written. An empty text, or
// why it was not written.
QString write(const QString &path, const QString &group, const QList<std::pair<QString, QString>> &values);
// Why a file in that state was not read, for the user; empty for Read and Missing.
QString problem(State state, const QString &path);

} // namespace SmallIniFile
