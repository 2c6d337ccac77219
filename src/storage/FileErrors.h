#pragma once

#include "model/AppError.h"

#include <QString>

// The messages a data file's read or write fails with, in the words the user knows.
namespace FileErrors {

inline AppError cannotOpen(const QString &name)
{
    return AppError(QStringLiteral("Cannot open file %1").arg(name));
}

inline AppError cannotCreate(const QString &name)
{
    return AppError(QStringLiteral("Cannot create file %1").arg(name));
}

inline AppError streamWriteError()
{
    return AppError(QStringLiteral("Stream write error"));
}

} // namespace FileErrors
