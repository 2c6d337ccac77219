#pragma once

#include "model/AppError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <functional>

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
