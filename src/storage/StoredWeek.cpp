/*
 * Reads the three sheets and the latest calculation time out of a data folder into one WeekState,
 * or returns an error text in its place. Both public functions go through readFiles, which lists
 * the archive files, reads them in one call together with the sheets, and lists again to confirm
 * the set. Only then are the sheets parsed and the calculation looked up. The results rely on
 * position: sheets come first in the request, archive files after them.
 */
#include "storage/StoredWeek.h"

#include "model/AppError.h"
#include "model/SheetData.h"
#include "storage/ArchivePaths.h"
#include "storage/DataFiles.h"
#include "storage/DataFolder.h"
#include "storage/ReadOnlyFolder.h"
#include "storage/RecentCalculation.h"
#include "storage/SheetFile.h"
#include "storage/TextEncoding.h"

#include <algorithm>
#include <array>

namespace StoredWeek {

namespace {

// By WeekBook::Sheet.
const std::array<QString, 3> SheetNames{DataFiles::HealthSheet, DataFiles::IndulgenceSheet, DataFiles::ExerciseSheet};

// Expects a state other than Read: whatever is not CutShort gets the text about files that kept
// changing.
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
    // Too few lines or an impossible count throws here and becomes a returned text. The sheet may
    // then be partly filled, so the caller must drop it.
    try {
        loadSheetText(sheet, TextEncoding::decode(file.bytes).text, file.entry);
    } catch (const AppError &error) {
        return QStringLiteral("%1: %2").arg(file.entry, error.message());
    }
    return QString();
}

Read readFiles(ReadOnlyFolder &folder, const QDate &since, bool withSheets)
{
    QList<ReadOnlyFolder::Wanted> sheets;
    if (withSheets) {
        for (const QString &name : SheetNames)
            sheets.append({name, DataFolder::MaxFileSize});
    }
    QList<ReadOnlyFolder::File> files;
    QList<ReadOnlyFolder::Wanted> archive;
    // A save that begins a year between the listing and the read is seen by a listing after it.
    for (int attempt = 0;; ++attempt) {
        const std::optional<QList<ReadOnlyFolder::Wanted>> listed = RecentCalculation::files(folder, since);
        if (!listed)
            return {std::nullopt, QStringLiteral("Cannot open the folder %1").arg(ArchivePaths::Folder)};
        archive = *listed;
        if (const ReadOnlyFolder::SaveState state = folder.readSave(sheets + archive, files);
            state != ReadOnlyFolder::SaveState::Read)
            return {std::nullopt, saveProblem(state)};
        const std::optional<QList<ReadOnlyFolder::Wanted>> after = RecentCalculation::files(folder, since);
        // Only names and their order are compared. A second listing that fails counts as a change
        // and leads to another pass.
        if (after && after->size() == archive.size()
            && std::equal(after->cbegin(), after->cend(), archive.cbegin(),
                          [](const auto &a, const auto &b) { return a.name == b.name; }))
            break;
        // Attempts count from 0, so the 26th pass that still sees a different listing gives up.
        if (attempt == 25)
            return {std::nullopt, saveProblem(ReadOnlyFolder::SaveState::KeptChanging)};
    }

    // Without sheets, only calculatedAt is set below; the rest keeps its default.
    WeekState week;
    if (withSheets) {
        std::array<SheetData, 3> read;
        for (size_t i = 0; i < read.size(); ++i) {
            if (const QString error = loadSheet(files.at(qsizetype(i)), SheetNames[i], read[i]); !error.isEmpty())
                return {std::nullopt, error};
        }
        week = WeekState::ofSheets(read[0], read[1], read[2]);
    }
    // Skips the sheets' results so that files and archive line up: from index 3 with sheets, from
    // 0 without.
    const RecentCalculation::Found calculation = RecentCalculation::since(archive, files.mid(sheets.size()), since);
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
