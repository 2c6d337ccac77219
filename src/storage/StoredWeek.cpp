#include "storage/StoredWeek.h"

#include "model/AppError.h"
#include "model/SheetData.h"
#include "storage/DataFiles.h"
#include "storage/DataFolder.h"
#include "storage/ReadOnlyFolder.h"
#include "storage/RecentCalculation.h"
#include "storage/SheetFile.h"
#include "storage/TextEncoding.h"

#include <array>

namespace StoredWeek {

namespace {

// By WeekBook::Sheet.
const std::array<QString, 3> SheetNames{DataFiles::HealthSheet, DataFiles::IndulgenceSheet, DataFiles::ExerciseSheet};

QString saveProblem(ReadOnlyFolder::SaveState state)
{
    return state == ReadOnlyFolder::SaveState::CutShort
        ? QStringLiteral("A save of the data folder was cut short and is not finished: start Vivelta once to "
                         "finish it")
        : QStringLiteral("The data files changed every time they were read, as by a program saving again and "
                         "again");
}

// The sheet as the program would load it, or why not.
QString loadSheet(const ReadOnlyFolder::File &file, const QString &name, SheetData &sheet)
{
    if (file.state == ReadOnlyFolder::State::TooLarge)
        return QStringLiteral("%1 is too large to be read").arg(file.entry);
    if (file.state != ReadOnlyFolder::State::Read)
        return QStringLiteral("Cannot open file %1").arg(name);
    try {
        loadSheetText(sheet, TextEncoding::decode(file.bytes).text, file.entry);
    } catch (const AppError &error) {
        return QStringLiteral("%1: %2").arg(file.entry, error.message());
    }
    return QString();
}

Read readFiles(ReadOnlyFolder &folder, const QDate &since, bool withSheets)
{
    QList<ReadOnlyFolder::Wanted> wanted;
    if (withSheets) {
        for (const QString &name : SheetNames)
            wanted.append({name, DataFolder::MaxFileSize});
    }
    wanted.append(RecentCalculation::files());
    QList<ReadOnlyFolder::File> files;
    if (const ReadOnlyFolder::SaveState state = folder.readSave(wanted, files);
        state != ReadOnlyFolder::SaveState::Read)
        return {std::nullopt, saveProblem(state)};

    WeekState week;
    qsizetype next = 0;
    if (withSheets) {
        std::array<SheetData, 3> sheets;
        for (size_t i = 0; i < sheets.size(); ++i) {
            if (const QString error = loadSheet(files.at(next++), SheetNames[i], sheets[i]); !error.isEmpty())
                return {std::nullopt, error};
        }
        week = WeekState::ofSheets(sheets[0], sheets[1], sheets[2]);
    }
    const RecentCalculation::Found calculation = RecentCalculation::since(files.mid(next), since);
    if (!calculation.error.isEmpty())
        return {std::nullopt, calculation.error};
    week.calculatedAt = calculation.at;
    return {week, QString()};
}

} // namespace

Read read(ReadOnlyFolder &folder, const QDate &since)
{
    return readFiles(folder, since, true);
}

Read calculation(ReadOnlyFolder &folder, const QDate &since)
{
    return readFiles(folder, since, false);
}

} // namespace StoredWeek
