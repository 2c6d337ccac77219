#pragma once

#include "model/AppError.h"

#include <QString>

#include <cstring>

// The messages a data file's read or write fails with, in the words the user knows. Where the
// system gave a reason, the error's detail names the file and that reason as well.
namespace FileErrors {

// The system's words for an error number, as strerror gives them.
inline QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// reason: why, as the system or the program says it; empty when not known.
inline AppError cannotOpen(const QString &name, const QString &reason = QString())
{
    const QString message = QStringLiteral("Cannot open file %1").arg(name);
    return AppError(message, reason.isEmpty() ? QString() : message + QStringLiteral(": ") + reason);
}

// reason: why, as the system or the program says it; empty when not known.
inline AppError cannotCreate(const QString &name, const QString &reason = QString())
{
    const QString message = QStringLiteral("Cannot create file %1").arg(name);
    return AppError(message, reason.isEmpty() ? QString() : message + QStringLiteral(": ") + reason);
}

// The next start would refuse a file this large, so none is written.
inline AppError tooLargeToCreate(const QString &name, qint64 maxSize)
{
    return AppError(
        QStringLiteral("Cannot create file %1: it would be larger than %2 MiB").arg(name).arg(maxSize / (1024 * 1024)));
}

// name: the file whose text could not be written in full; reason: the system's.
inline AppError streamWriteError(const QString &name = QString(), const QString &reason = QString())
{
    return AppError(QStringLiteral("Stream write error"),
                    name.isEmpty() ? QString() : QStringLiteral("Cannot write %1: %2").arg(name, reason));
}

// The file was written but the disk did not confirm it: no save may count on it.
inline AppError cannotSync(const QString &name, const QString &reason)
{
    return AppError(QStringLiteral("Stream write error"),
                    QStringLiteral("Cannot write %1 to the disk: %2").arg(name, reason));
}

} // namespace FileErrors
