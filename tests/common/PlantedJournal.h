#pragma once

#include "common/FileHelpers.h"
#include "model/AppError.h"
#include "storage/SaveJournal.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A save journal as a stranger would write one: the header, then the lines given, in which
// "@path" stands for the device and inode of the file at path (relative to top), then the sum the
// program checks, which anyone can compute.
inline QByteArray plantedJournal(const QString &top, const QByteArray &header, const QList<QByteArray> &lines)
{
    QByteArray text = header + '\n';
    for (QByteArray line : lines) {
        const qsizetype at = line.indexOf('@');
        if (at >= 0) {
            const qsizetype end = line.indexOf(' ', at);
            const QByteArray path = line.mid(at + 1, end - at - 1);
            struct stat info = {};
            ::lstat(QFile::encodeName(top + u'/' + QString::fromUtf8(path)).constData(), &info);
            line.replace(at, end - at, QByteArray::number(quint64(info.st_dev)) + ' ' + QByteArray::number(quint64(info.st_ino)));
        }
        text += line + '\n';
    }
    return text + "sha256 " + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() + '\n';
}

// Every file under top, outside the folder skipped, with its content and inode: what must not
// change.
inline QMap<QString, QPair<QByteArray, quint64>> filesOutside(const QString &top, const QString &skipped)
{
    QMap<QString, QPair<QByteArray, quint64>> files;
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == skipped || path.startsWith(skipped + u'/'))
            continue;
        struct stat info = {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        files.insert(path.mid(top.size() + 1), {S_ISREG(info.st_mode) ? fileBytes(path) : QByteArray(), quint64(info.st_ino)});
    }
    return files;
}

constexpr int Killed = 3;

// Runs step in a child process that dies at once, as by a kill, after the killAt-th change to the
// folder. The exit code: Killed, 0 when step ended before that, 1 when it threw.
inline int runKilledAt(const QString &path, int killAt, const std::function<void(SaveJournal &)> &step)
{
    const pid_t child = fork();
    if (child == 0) {
        const int dirFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        SaveJournal journal(dirFd);
        int steps = 0;
        journal.setStepHook([&steps, killAt] {
            if (++steps == killAt)
                _exit(Killed);
        });
        try {
            step(journal);
        } catch (const AppError &) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
