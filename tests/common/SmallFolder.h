#pragma once

#include "common/FileHelpers.h"

#include <QByteArray>
#include <QString>

// A data folder of eight small files: the three sheets with a mark on the first row's Tuesday, three
// items in the first list, the other lists empty, and the totals and running total given.
inline void writeSmallFolder(const QString &dir, const QByteArray &totals, const QByteArray &runningTotal)
{
    QByteArray sheet = "101\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\n,,Y,,,,,\r\n";
    for (int row = 2; row <= 100; ++row)
        sheet += ",,,,,,,\r\n";
    for (const char *name : {"indsave.txt", "hfood.txt", "EXEsave.txt"})
        writeFile(dir + '/' + name, sheet);
    writeFile(dir + "/mem1.txt", "Tea\r\nSalmon\r\nBeans\r\n");
    writeFile(dir + "/mem2.txt", "");
    writeFile(dir + "/mem3.txt", "");
    writeFile(dir + "/cfig.vtz", totals);
    writeFile(dir + "/tot.cfg", runningTotal);
}
