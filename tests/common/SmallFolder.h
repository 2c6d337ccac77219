#pragma once

#include "common/DataFolderBuilder.h"

#include <QByteArray>
#include <QString>

// A data folder of eight small files: the three sheets with a mark on the first row's Tuesday, three
// items in the first list, the other lists empty, and the totals and running total given.
inline void writeSmallFolder(const QString &dir, const QByteArray &totals, const QByteArray &runningTotal)
{
    DataFolderBuilder()
        .sheet(QStringLiteral("indsave.txt"), {{2, 1}})
        .sheet(QStringLiteral("hfood.txt"), {{2, 1}})
        .sheet(QStringLiteral("EXEsave.txt"), {{2, 1}})
        .file(QStringLiteral("mem1.txt"), "Tea\r\nSalmon\r\nBeans\r\n")
        .file(QStringLiteral("cfig.vtz"), totals)
        .file(QStringLiteral("tot.cfg"), runningTotal)
        .write(dir);
}
