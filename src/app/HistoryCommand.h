#pragma once

#include <QString>

#include <cstdio>

// The command line's work on the kept versions of a data folder: listing them and putting one
// back. Both run before the application object exists and open no window.
namespace HistoryCommand {

// Prints one line a stamp, oldest first: the stamp, then its files with the reason each was kept
// when it was not an ordinary save. Returns the exit code.
int listVersions(const QString &folder, std::FILE *out = stdout, std::FILE *err = stderr);

// Puts the files kept under stamp back, after keeping the files they replace. Refused while a
// program holds the folder. Returns the exit code.
int restoreVersion(const QString &folder, const QString &stamp, std::FILE *out = stdout, std::FILE *err = stderr);

} // namespace HistoryCommand
