/*
 * Turns the command line into one request and answers it, or lets the program go on to its window.
 * A single scan, decidingWord(), finds the argument that decides; request() and the small query
 * functions keep no state and run that scan again, so their answers agree as long as argv is
 * unchanged. answer() switches on the request, fetches the word or flag it needs, and either
 * prints a text or hands the work to the history, export or reminder command with the current
 * folder.
 */
#include "CommandLine.h"

#include "ExportCommand.h"
#include "HistoryCommand.h"
#include "RemindCommand.h"
#include "UserHome.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace CommandLine {

namespace {

// The toolkit's own options (qt6options(7) and the X11 platform's), which it accepts with one dash
// or two; those of the first list take the next word as their value unless written name=value.
constexpr std::array<std::string_view, 15> ToolkitOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "name", "title", "visual"};
// These never take the next word; a name listed here by mistake would let its value be read as an
// option. The array sizes must match the lists, as a size too large leaves empty names, which --=x
// would match.
constexpr std::array<std::string_view, 9> ToolkitOptions{
    "reverse", "widgetcount", "qmljsdebugger", "dialogs", "fontengine", "nograb", "dograb", "sync", "testability"};

// What one scan found. The flags are filled in only at the end of the scan, so an early return
// such as Help or Missing leaves them false.
struct Word
{
    Request request = Request::Run;
    int index = 0; // of the argument that decided
    bool dryRun = false;
    bool weekly = false;
};

// Looks up the name without its dashes and without any =value. takesValue is true only when the
// value is the next word: "style" gives true, while "style=fusion" has a bare name of 5 characters
// against 12 and gives false.
bool isToolkitOption(std::string_view name, bool &takesValue)
{
    const std::string_view bare = name.substr(0, name.find('='));
    const bool withValue = std::find(ToolkitOptionsWithValue.begin(), ToolkitOptionsWithValue.end(), bare)
        != ToolkitOptionsWithValue.end();
    takesValue = withValue && bare.size() == name.size();
    return withValue || std::find(ToolkitOptions.begin(), ToolkitOptions.end(), bare) != ToolkitOptions.end();
}

// A word that an option of ours needs: present and not empty.
bool hasValue(int argc, const char *const argv[], int i)
{
    return i + 1 < argc && argv[i + 1][0] != '\0';
}

// Reads the words from left to right and returns at once for --help, -h, --version, an unknown
// option or a missing word. Another option of ours is only remembered, so that a wrong word after
// it still counts: "--week --bogus" ends as Unknown with index 2, not as Week.
Word decidingWord(int argc, const char *const argv[])
{
    Word first;
    // The options that only change another, and decide nothing: where they first stand.
    int dryRun = 0;
    // In both, 0 means not seen: the scan starts behind the program name, at 1.
    int weekly = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return {Request::Help, i};
        if (arg == "--version")
            return {Request::Version, i};
        // Stays Run when this word is no request of ours, which sends it on to the toolkit checks
        // below.
        Request found = Request::Run;
        if (arg == "--history")
            found = Request::History;
        else if (arg == "--week")
            found = Request::Week;
        else if (arg == "--remind")
            found = Request::Remind;
        else if (arg == "--dry-run") {
            dryRun = dryRun ? dryRun : i;
            continue;
        } else if (arg == "--weekly") {
            weekly = weekly ? weekly : i;
            continue;
        } else if (arg == "--restore" || arg == "--export") {
            // Never the window in the current folder for a forgotten word, as in "--week --export".
            if (!hasValue(argc, argv, i))
                return {Request::Missing, i};
            // Any word that is not empty will do as the value, even one with dashes: "--export
            // --help" exports to a file named --help.
            found = arg == "--restore" ? Request::Restore : Request::Export;
        }
        if (found != Request::Run) {
            if (first.request == Request::Run)
                first = {found, i};
            // Also done when an earlier option has already decided, so that the value is not taken
            // for an option itself.
            if (found == Request::Restore || found == Request::Export)
                ++i;
            continue;
        }
        // An empty word, a lone dash, plain words and -- are passed over; the scan goes on behind
        // --, so options after it still count.
        if (arg.size() < 2 || arg[0] != '-' || arg == "--")
            continue;
        const bool twoDashes = arg[1] == '-';
        bool takesValue = false;
        if (isToolkitOption(arg.substr(twoDashes ? 2 : 1), takesValue)) {
            if (takesValue)
                ++i;
            continue;
        }
        // One dash stays the toolkit's, which ignores what it does not know, as before.
        if (twoDashes)
            return {Request::Unknown, i};
    }
    // These checks wait until all words are read, because the option they depend on may come
    // later, as in "--dry-run --remind". They look at the option that decided, so "--week --remind
    // --dry-run" gives Alone with index 3. With both flags out of place, --dry-run is the one
    // named.
    if (dryRun && first.request != Request::Remind)
        return {Request::Alone, dryRun};
    if (weekly && first.request != Request::Export)
        return {Request::Alone, weekly};
    first.dryRun = dryRun != 0;
    first.weekly = weekly != 0;
    return first;
}

// A closed or full output must not pass for success, as in "vivelta --version > /dev/full".
int print(std::FILE *out, std::FILE *err, const std::string &text)
{
    // fputs() may only fill the buffer, so the flush is what brings out a write error.
    if (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0)
        return 0;
    std::fprintf(err, "vivelta: cannot write the answer: %s\n", std::strerror(errno));
    return 1;
}

int usageError(std::FILE *err, const std::string &problem)
{
    std::fprintf(err, "vivelta: %s\nTry 'vivelta --help' for the options.\n", problem.c_str());
    return UsageError;
}

} // namespace

Request request(int argc, const char *const argv[])
{
    return decidingWord(argc, argv).request;
}

std::string restoreStamp(int argc, const char *const argv[])
{
    const Word word = decidingWord(argc, argv);
    // The word after index exists: a --restore without one leaves the scan as Missing, not as
    // Restore. The same holds for --export in exportTarget().
    return word.request == Request::Restore ? std::string(argv[word.index + 1]) : std::string();
}

std::optional<std::string> exportTarget(int argc, const char *const argv[])
{
    const Word word = decidingWord(argc, argv);
    if (word.request != Request::Export)
        return std::nullopt;
    return std::string(argv[word.index + 1]);
}

bool weeklyExport(int argc, const char *const argv[])
{
    const Word word = decidingWord(argc, argv);
    return word.request == Request::Export && word.weekly;
}

std::string wrongOption(int argc, const char *const argv[])
{
    const Word word = decidingWord(argc, argv);
    return word.request == Request::Unknown || word.request == Request::Missing || word.request == Request::Alone
        ? std::string(argv[word.index])
        : std::string();
}

// True only together with a Remind request, since the scan turns --dry-run beside another request
// into Alone, whose flags stay false.
bool isDryRun(int argc, const char *const argv[])
{
    return decidingWord(argc, argv).dryRun;
}

// The options and exit codes are written out by hand here, so they have to be kept in step with
// decidingWord(), UsageError and ExportedDamaged.
std::string helpText()
{
    return "Usage: vivelta [-h | --help | --version]\n"
           "       vivelta [--history | --restore STAMP | --export FILE [--weekly]]\n"
           "       vivelta [--week]\n"
           "       vivelta --remind [--dry-run]\n"
           "\n"
           "Keeps a weekly score of healthy food, indulgences and exercise.\n"
           "\n"
           "The vivelta command starts the program in its data folder,\n"
           "$XDG_DATA_HOME/vivelta (by default ~/.local/share/vivelta), and creates that\n"
           "folder, with example item lists, when it is missing. The program reads its\n"
           "data files from the folder it starts in when it starts, and writes them back\n"
           "when its window is closed. Every Calculate is kept in the week archive, the\n"
           "folder weeks (one file a year, and one a week for its items).\n"
           "\n"
           "Options:\n"
           "  -h, --help  print this help and exit\n"
           "  --version   print the version and exit\n"
           "  --history   list the kept versions of the data files and exit\n"
           "  --restore STAMP\n"
           "              put back the files kept under STAMP (the files they replace\n"
           "              are kept first) and exit; refused while Vivelta runs\n"
           "  --export FILE\n"
           "              write every calculated week, after the weekly totals from\n"
           "              before the archive, to FILE as CSV (to standard output for -)\n"
           "              and exit; reads the data folder only, also while Vivelta runs\n"
           "  --weekly    with --export: one row a week (its number, date, time, score,\n"
           "              status and each sheet's points and marks) instead of a line\n"
           "              for each marked item\n"
           "  --week      open the Week window, where the week's sheets are ordinary\n"
           "              tables; in the program already running on the folder when\n"
           "              there is one (Alt+W opens it in the main window)\n"
           "  --remind    send the day's reminder as a desktop notification, when\n"
           "              ~/.config/vivelta/reminders.ini turns reminders on and one\n"
           "              is due: to mark today, or on Sunday to end the week; once a\n"
           "              day each, and exit (the vivelta-reminder.timer runs it)\n"
           "  --dry-run   with --remind: print what would be sent instead\n"
           "\n"
           "Exit status: 0 done, 1 failed, 2 wrong command line, 3 exported, but lines\n"
           "of a damaged week archive were left out.\n"
           "\n"
           "The manual page vivelta(1) describes the data files and the CSV layout.\n";
}

std::string versionText()
{
    // The literals are joined at compile time, so VIVELTA_VERSION has to be a string literal.
    return "vivelta " VIVELTA_VERSION "\n";
}

std::optional<int> answer(int argc, const char *const argv[], std::FILE *out, std::FILE *err)
{
    const Request wanted = request(argc, argv);
    switch (wanted) {
    case Request::Run:
    case Request::Week:
        return std::nullopt;
    case Request::Unknown:
        return usageError(err, "unknown option " + wrongOption(argc, argv));
    case Request::Alone:
        return usageError(err, wrongOption(argc, argv) == "--weekly" ? "--weekly goes with --export FILE"
                                                                     : "--dry-run goes only with --remind");
    case Request::Remind:
        UserHome::settle();
        return RemindCommand::run(QStringLiteral("."), isDryRun(argc, argv), out, err);
    case Request::Missing:
        return usageError(err,
                          wrongOption(argc, argv) == "--export"
                              ? "--export needs a FILE, or - for standard output"
                              : "--restore needs a STAMP, as vivelta --history lists them");
    case Request::History:
        return HistoryCommand::listVersions(QStringLiteral("."), out, err);
    case Request::Restore:
        return HistoryCommand::restoreVersion(QStringLiteral("."), QString::fromLocal8Bit(restoreStamp(argc, argv)),
                                              out, err);
    case Request::Export:
        // The target can be dereferenced because the same scan has already given Export.
        return ExportCommand::run(QStringLiteral("."), QString::fromLocal8Bit(*exportTarget(argc, argv)), out, err,
                                  weeklyExport(argc, argv) ? ArchiveExport::Layout::Weekly
                                                           : ArchiveExport::Layout::Items);
    case Request::Help:
        return print(out, err, helpText());
    case Request::Version:
        return print(out, err, versionText());
    }
    return std::nullopt;
}

} // namespace CommandLine
