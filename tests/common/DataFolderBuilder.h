#pragma once

#include "common/FileHelpers.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>

// The eight data files of a test's folder. Each starts as a finished run leaves it with nothing in
// it (empty sheets of 101 rows, empty lists and totals, a running total of 0); a test sets only the
// files that matter to it, then writes them all.
class DataFolderBuilder
{
public:
    DataFolderBuilder()
    {
        for (const char *name : {"indsave.txt", "Hfood.txt", "EXEsave.txt"})
            file(QString::fromLatin1(name), sheetFile());
        for (const char *name : {"mem1.txt", "mem2.txt", "mem3.txt", "cfig.vtz"})
            file(QString::fromLatin1(name), QByteArray());
        file(QStringLiteral("tot.cfg"), "0");
    }

    // A sheet file of `rows` rows (the title row included) and 8 columns, "Y" in the marked cells
    // given as (column, row), the rows titled as given from row 1 on.
    static QByteArray sheetFile(const QList<QPoint> &marks = {}, int rows = 101, const QByteArrayList &titles = {})
    {
        QByteArray text = QByteArray::number(rows) + "\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";
        for (int row = 1; row < rows; ++row) {
            QByteArrayList fields(8);
            fields[0] = titles.value(row - 1);
            for (const QPoint &mark : marks) {
                if (mark.y() == row)
                    fields[mark.x()] = "Y";
            }
            text += fields.join(',') + "\r\n";
        }
        return text;
    }

    // Sets a file's content; a name that differs from a default one only in letter case takes its
    // place, as the program would read it.
    DataFolderBuilder &file(const QString &name, const QByteArray &bytes)
    {
        m_files.insert(name.toCaseFolded(), {name, bytes});
        return *this;
    }
    DataFolderBuilder &sheet(const QString &name, const QList<QPoint> &marks, int rows = 101,
                             const QByteArrayList &titles = {})
    {
        return file(name, sheetFile(marks, rows, titles));
    }

    void write(const QString &dir) const
    {
        for (const auto &[name, bytes] : m_files)
            writeFile(dir + u'/' + name, bytes);
    }

private:
    QMap<QString, std::pair<QString, QByteArray>> m_files;
};
