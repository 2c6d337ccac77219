#pragma once

#include <cstdio>
#include <optional>
#include <string>

// The program's two options, answered before the application object exists, so that asking for
// them opens no window and touches no file. Every other argument is left to Qt, as before.
namespace CommandLine {

enum class Request {
    Run,     // no option of ours: open the window
    Help,    // --help or -h
    Version, // --version
    History, // --history
    Restore, // --restore STAMP
    Week,    // --week: the window with the Week window open
};

// The first --help, -h or --version after the program's name decides; anything else is ignored.
Request request(int argc, const char *const argv[]);
// The word after the first --restore, or an empty text when there is none.
std::string restoreStamp(int argc, const char *const argv[]);

std::string helpText();
std::string versionText();

// Prints the answer to --help, -h or --version to out, or lists or restores the kept versions of the
// data in the current folder, and returns the exit code to end with, or returns nothing when the
// program should go on.
std::optional<int> answer(int argc, const char *const argv[], std::FILE *out = stdout);

} // namespace CommandLine
