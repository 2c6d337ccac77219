#pragma once

#include <cstdio>
#include <optional>
#include <string>

// The program's own options, answered before the application object exists, so that asking for
// them opens no window. Toolkit options (-platform, -style, also written with two dashes) and
// other arguments are left to Qt, as before; an unknown option of two dashes is refused.
namespace CommandLine {

enum class Request {
    Run,     // no option of ours: open the window
    Help,    // --help or -h
    Version, // --version
    History, // --history
    Restore, // --restore STAMP
    Export,  // --export FILE
    Week,    // --week: the window with the Week window open
    Remind,  // --remind, with or without --dry-run
    Unknown, // an option of two dashes that is neither ours nor the toolkit's
    Missing, // --restore or --export without the word it needs
    Alone,   // --dry-run without --remind, or --weekly without --export
};

// The words are read in order, as getopt reads them: --help, -h and --version are answered where
// they stand; before them, an unknown option or one missing its word makes the whole command line
// wrong, wherever it stands; otherwise the first option of ours decides. The word after --restore,
// --export or a toolkit option that takes a value is never read as an option.
Request request(int argc, const char *const argv[]);
// The STAMP of a Restore request, or an empty text for any other request.
std::string restoreStamp(int argc, const char *const argv[]);
// The FILE of an Export request ("-" for standard output), or nothing for any other request.
std::optional<std::string> exportTarget(int argc, const char *const argv[]);
// Whether an Export request asks for one row a week (--weekly).
bool weeklyExport(int argc, const char *const argv[]);
// The option that made the request Unknown, Missing or Alone, or an empty text.
std::string wrongOption(int argc, const char *const argv[]);
// Whether --dry-run stands among the options.
bool isDryRun(int argc, const char *const argv[]);

std::string helpText();
std::string versionText();

// Exit code of a command line that cannot be followed: an unknown option, a missing FILE or STAMP,
// --dry-run without --remind, --weekly without --export.
constexpr int UsageError = 2;

// Prints the answer to --help, -h or --version to out, lists or restores the kept versions of the
// data in the current folder, exports its weeks or sends its reminder, and returns the exit code to end with, or
// returns nothing when the program should go on.
std::optional<int> answer(int argc, const char *const argv[], std::FILE *out = stdout, std::FILE *err = stderr);

} // namespace CommandLine
