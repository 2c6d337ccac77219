#pragma once

#include <QString>
#include <QStringList>

// The data files, by the names the program uses for them.
namespace DataFiles {

inline const QString IndulgenceSheet = QStringLiteral("indsave.txt");
// Read under this name and written under the next; names are matched without regard to case, so
// both reach the same file.
inline const QString HealthSheet = QStringLiteral("hfood.txt");
inline const QString HealthSheetWritten = QStringLiteral("Hfood.txt");
inline const QString ExerciseSheet = QStringLiteral("EXEsave.txt");
inline const QString HealthItems = QStringLiteral("mem1.txt");
inline const QString IndulgenceItems = QStringLiteral("mem2.txt");
inline const QString ExerciseItems = QStringLiteral("mem3.txt");
inline const QString RunningTotal = QStringLiteral("tot.cfg");
inline const QString Totals = QStringLiteral("cfig.vtz");
// The week archive, read only when something needs it.
inline const QString Archive = QStringLiteral("weeks.csv");

// Every data file, by the name it is read under, one a line. The leftover clean-up, the save
// journal, the history and the restore touch no other name of the folder.
inline const QStringList &all()
{
    static const QStringList names{
        IndulgenceSheet,
        HealthSheet,
        ExerciseSheet,
        HealthItems,
        IndulgenceItems,
        ExerciseItems,
        RunningTotal,
        Totals,
        Archive,
    };
    return names;
}

// The data file an entry of the folder stands for, as all() names it: names are matched without
// regard to letter case. Empty for an entry that is no data file.
QString dataNameOf(const QString &entry);
inline bool isDataName(const QString &entry)
{
    return !dataNameOf(entry).isEmpty();
}

// The one entry among entries that the program reads and writes for name: the entry spelt as the
// program reads it first ("hfood.txt" for "Hfood.txt" too), else the lowest matching spelling in
// code-unit order, so that the choice depends neither on the user's language nor on the order a
// folder lists its entries. Empty when none matches.
QString entryFor(const QStringList &entries, const QString &name);

} // namespace DataFiles
