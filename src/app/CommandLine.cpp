#include "CommandLine.h"

#include "HistoryCommand.h"

#include <QString>

#include <cerrno>
#include <cstring>

namespace CommandLine {

Request request(int argc, const char *const argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return Request::Help;
        if (std::strcmp(argv[i], "--version") == 0)
            return Request::Version;
        if (std::strcmp(argv[i], "--history") == 0)
            return Request::History;
        if (std::strcmp(argv[i], "--restore") == 0)
            return Request::Restore;
        if (std::strcmp(argv[i], "--week") == 0)
            return Request::Week;
    }
    return Request::Run;
}

std::string restoreStamp(int argc, const char *const argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--restore") == 0)
            return argv[i + 1];
    }
    return std::string();
}

std::string helpText()
{
    return "Usage: vivelta [-h | --help | --version | --history | --restore STAMP | --week]\n"
           "\n"
           "Keeps a weekly score of healthy food, indulgences and exercise.\n"
           "\n"
           "The vivelta command starts the program in its data folder,\n"
           "$XDG_DATA_HOME/vivelta (by default ~/.local/share/vivelta), and creates that\n"
           "folder when it is missing. The program reads its eight data files from the\n"
           "folder it starts in when it starts, and writes them back when its window is\n"
           "closed.\n"
           "\n"
           "Options:\n"
           "  -h, --help  print this help and exit\n"
           "  --version   print the version and exit\n"
           "  --history   list the kept versions of the data files and exit\n"
           "  --restore STAMP\n"
           "              put back the files kept under STAMP (the files they replace\n"
           "              are kept first) and exit; refused while Vivelta runs\n"
           "  --week      open the Week window, where the week's sheets are ordinary\n"
           "              tables; in the program already running on the folder when\n"
           "              there is one (Alt+W opens it in the main window)\n"
           "\n"
           "The manual page vivelta(1) describes the data files.\n";
}

std::string versionText()
{
    return "vivelta " VIVELTA_VERSION "\n";
}

std::optional<int> answer(int argc, const char *const argv[], std::FILE *out)
{
    const Request wanted = request(argc, argv);
    if (wanted == Request::Run || wanted == Request::Week)
        return std::nullopt;
    if (wanted == Request::History)
        return HistoryCommand::listVersions(QStringLiteral("."), out);
    if (wanted == Request::Restore) {
        const QString stamp = QString::fromLocal8Bit(restoreStamp(argc, argv));
        return HistoryCommand::restoreVersion(QStringLiteral("."), stamp, out);
    }
    const std::string text = wanted == Request::Help ? helpText() : versionText();
    // A closed or full output must not pass for success, as in "vivelta --version > /dev/full".
    const bool written = std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0;
    if (!written) {
        std::fprintf(stderr, "vivelta: cannot write the answer: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace CommandLine
