#pragma once

#include <QString>

// The eight data files, by the names the program uses for them.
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

} // namespace DataFiles
