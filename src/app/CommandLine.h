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
    Unknown, // an option of two dashes that is neither ours nor the toolkit's
};

// The first option of ours (or unknown one) after the program's name decides; the word after
// --restore, --export or a toolkit option that takes a value is never read as an option.
Request request(int argc, const char *const argv[]);
// The word after the first --restore, or an empty text when there is none.
std::string restoreStamp(int argc, const char *const argv[]);
// The word after the first --export ("-" for standard output), or nothing when there is none.
std::optional<std::string> exportTarget(int argc, const char *const argv[]);
// The option that made the request Unknown, or an empty text.
std::string unknownOption(int argc, const char *const argv[]);

std::string helpText();
std::string versionText();

// Exit code of a command line that cannot be followed: an unknown option, a missing FILE.
constexpr int UsageError = 2;

// Prints the answer to --help, -h or --version to out, lists or restores the kept versions of the
// data in the current folder, or exports its weeks, and returns the exit code to end with, or
// returns nothing when the program should go on.
std::optional<int> answer(int argc, const char *const argv[], std::FILE *out = stdout, std::FILE *err = stderr);

} // namespace CommandLine
