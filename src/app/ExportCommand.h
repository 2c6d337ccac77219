#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

// The command line's export of the week archive: every calculated week of weeks.csv, with the
// weekly totals that have no week in it first, as one CSV. It only reads the data folder (no
// lock, nothing written there), so it works while the program runs on it.
namespace ExportCommand {

// Exit codes beyond 0 and 1: the archive was damaged by hand, and what could be read of it was
// exported, the lines left out told on err.
constexpr int ExportedDamaged = 3;

// Writes the CSV to target, a file replaced safely (a temporary renamed over it), or to out when
// target is "-". A target that is one of the data folder's own files is refused. Returns the
// exit code: 0, ExportedDamaged, or 1 when nothing was exported.
int run(const QString &folder, const QString &target, std::FILE *out = stdout, std::FILE *err = stderr);

// Writes csv to target as run() does, refusing the data folder's own files: an empty text, or
// why it was not written.
QString writeTo(const QString &folder, const QString &target, const QByteArray &csv);

} // namespace ExportCommand
