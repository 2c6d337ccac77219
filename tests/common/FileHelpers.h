#pragma once

#include "model/AppError.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QPair>
#include <QFile>
#include <QString>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The entry itself, a link not followed; all zero when there is none.
inline struct stat lstatOf(const QString &path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Something other than a regular file where a data file should be, as another program or a
// damaged disk leaves it: a FIFO, a folder, a character device (/dev/null's), or a symbolic link
// to target (relative to the link's folder, or absolute).
enum class Planted { Fifo, Folder, Device, Link };

inline bool plant(const QString &path, Planted kind, const QString &target = QString())
{
    const QByteArray where = QFile::encodeName(path);
    switch (kind) {
    case Planted::Fifo:
        return ::mkfifo(where.constData(), 0600) == 0;
    case Planted::Folder:
        return QDir().mkdir(path);
    case Planted::Device:
        return ::mknod(where.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case Planted::Link:
        return ::symlink(QFile::encodeName(target).constData(), where.constData()) == 0;
    }
    return false;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Each version of name kept in the data folder's history, oldest first, with its reason ("" for
// an ordinary save).
inline QList<QPair<QByteArray, QString>> keptVersions(const QString &folder, const QString &name)
{
    QList<QPair<QByteArray, QString>> kept;
    const QDir history(folder + QStringLiteral("/history"));
    for (const QString &stamp : history.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!QFile::exists(history.filePath(stamp + u'/' + name)))
            continue;
        QString reason;
        const QByteArray prefix = name.toUtf8() + ": ";
        for (const QByteArray &line : fileBytes(history.filePath(stamp + QStringLiteral("/reasons.txt"))).split('\n')) {
            if (line.startsWith(prefix))
                reason = QString::fromUtf8(line.mid(prefix.size()));
        }
        kept.append({fileBytes(history.filePath(stamp + u'/' + name)), reason});
    }
    return kept;
}

// The message of the error a step raises, or an empty text when it completes.
inline QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &e) {
        return e.message();
    }
    return QString();
}

// A C stream closed when it goes out of scope, and all that was written to it.
using File = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

inline QByteArray contentOf(std::FILE *file)
{
    std::rewind(file);
    QByteArray bytes;
    char buffer[256];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(n));
    return bytes;
}
