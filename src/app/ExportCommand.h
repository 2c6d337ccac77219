#pragma once

#include "storage/ArchiveExport.h"

#include <QString>

#include <cstdio>

// The command line's export of the week archive (see ArchiveExport): every calculated week of
// weeks.csv, with the weekly totals that have no week in it first, as one CSV. It only reads the
// data folder (no lock, nothing written there but a file of the user's own naming), so it works
// while the program runs on it.
namespace ExportCommand {

// Exit codes beyond 0 and 1: the archive was damaged by hand, and what could be read of it was
// exported, the lines left out told on err.
constexpr int ExportedDamaged = 3;

// Writes the CSV of the data in folder to target, a file replaced safely, or to out when target
// is "-"; target is refused when it is one of the data folder's own files. Returns the exit code:
// 0, ExportedDamaged, or 1 when nothing was exported.
int run(const QString &folder, const QString &target, std::FILE *out = stdout, std::FILE *err = stderr,
        ArchiveExport::Layout layout = ArchiveExport::Layout::Items);

} // namespace ExportCommand
