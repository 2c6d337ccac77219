#pragma once

#include <QString>

class WeekArchive;

// How an export lays the weeks out: a line for each marked item of each week, or one row a week.
enum class ExportLayout { Items, Weekly };

// Where the weeks behind the user are found: the archive, read the first time it is asked for,
// and its export as one CSV.
class ArchiveSource
{
public:
    virtual ~ArchiveSource() = default;

    // Null when the archive cannot be read at all.
    virtual WeekArchive *archive() = 0;
    // Writes the archive, after the weekly totals from before it, to path: an empty text, or what
    // went wrong.
    virtual QString exportTo(const QString &path, ExportLayout layout = ExportLayout::Items) = 0;
};
