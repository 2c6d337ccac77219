#pragma once

#include "model/AppError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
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
