#include "app/CommandLine.h"
#include "common/FileHelpers.h"

#include <QByteArrayList>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>
#include <memory>
#include <vector>

using CommandLine::Request;

Q_DECLARE_METATYPE(CommandLine::Request)

namespace {

// argv as main() receives it: the program's name, the arguments, then a null pointer.
struct Arguments
{
    explicit Arguments(const QByteArrayList &args)
        : words(QByteArrayList{"vivelta"} + args)
    {
        for (const QByteArray &word : words)
            pointers.push_back(word.constData());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(words.size()); }
    const char *const *argv() const { return pointers.data(); }

    QByteArrayList words;
    std::vector<const char *> pointers;
};

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void request_data();
    void request();
    void restoreStampIsTheNextWord_data();
    void restoreStampIsTheNextWord();
    void weeklyChoosesTheLayout_data();
    void weeklyChoosesTheLayout();
    void exportTargetIsTheNextWord_data();
    void exportTargetIsTheNextWord();
    void dryRunGoesWithRemind_data();
    void dryRunGoesWithRemind();
    void wrongCommandLineFailsClearly_data();
    void wrongCommandLineFailsClearly();
    void answerPrintsAndEnds_data();
    void answerPrintsAndEnds();
    void runPrintsNothing();
    void unwritableOutputFails();
    void helpNamesTheDataFolderAndOptions();
    void versionIsNameAndNumber();
};

void TestCommandLine::request_data()
{
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<Request>("expected");
    QTest::newRow("none") << QByteArrayList{} << Request::Run;
    QTest::newRow("help") << QByteArrayList{"--help"} << Request::Help;
    QTest::newRow("short help") << QByteArrayList{"-h"} << Request::Help;
    QTest::newRow("short help after a Qt option") << QByteArrayList{"-platform", "xcb", "-h"} << Request::Help;
    QTest::newRow("version") << QByteArrayList{"--version"} << Request::Version;
    // Qt's own options keep reaching Qt, and are no reason to ignore ours.
    QTest::newRow("Qt option") << QByteArrayList{"-platform", "xcb"} << Request::Run;
    QTest::newRow("after a Qt option") << QByteArrayList{"-platform", "xcb", "--version"} << Request::Version;
    QTest::newRow("first one wins") << QByteArrayList{"--version", "--help"} << Request::Version;
    // An unknown option of two dashes is refused rather than passed to Qt, which would ignore it
    // and open the window; one dash stays Qt's, as its own options have one.
    QTest::newRow("unknown option refused") << QByteArrayList{"--frobnicate"} << Request::Unknown;
    QTest::newRow("exact spelling only, one dash") << QByteArrayList{"-help", "-H", "-hh", "-history", "-export"}
                                                   << Request::Run;
    QTest::newRow("capitals") << QByteArrayList{"--HELP"} << Request::Unknown;
    QTest::newRow("longer") << QByteArrayList{"--versions"} << Request::Unknown;
    QTest::newRow("with a value") << QByteArrayList{"--help=1"} << Request::Unknown;
    QTest::newRow("shorter") << QByteArrayList{"--h"} << Request::Unknown;
    QTest::newRow("history") << QByteArrayList{"--history"} << Request::History;
    QTest::newRow("restore") << QByteArrayList{"--restore", "2026-12-14T20-30-12"} << Request::Restore;
    QTest::newRow("help before history") << QByteArrayList{"--help", "--history"} << Request::Help;
    QTest::newRow("history spelt exactly") << QByteArrayList{"--histories"} << Request::Unknown;
    QTest::newRow("restore spelt exactly") << QByteArrayList{"--restore=1"} << Request::Unknown;
    QTest::newRow("export") << QByteArrayList{"--export", "weeks.csv"} << Request::Export;
    QTest::newRow("export to standard output") << QByteArrayList{"--export", "-"} << Request::Export;
    // An option of ours missing its word makes the line wrong wherever it stands, so that a
    // forgotten FILE never opens the window in the folder the command was typed in.
    QTest::newRow("export without a file") << QByteArrayList{"--export"} << Request::Missing;
    QTest::newRow("export with an empty file") << QByteArrayList{"--export", ""} << Request::Missing;
    QTest::newRow("export without a file after week") << QByteArrayList{"--week", "--export"} << Request::Missing;
    QTest::newRow("restore without a stamp") << QByteArrayList{"--restore"} << Request::Missing;
    QTest::newRow("restore without a stamp after history")
        << QByteArrayList{"--history", "--restore"} << Request::Missing;
    QTest::newRow("second export without a file")
        << QByteArrayList{"--export", "a.csv", "--export"} << Request::Missing;
    QTest::newRow("export's file is an option's name") << QByteArrayList{"--restore", "--export"} << Request::Restore;
    QTest::newRow("Qt option's value is our option's name")
        << QByteArrayList{"-style", "--export", "--week"} << Request::Week;
    // As getopt reads them: the help and the version are answered where they stand.
    QTest::newRow("help before a missing file") << QByteArrayList{"--help", "--export"} << Request::Help;
    QTest::newRow("unknown after week") << QByteArrayList{"--week", "--frobnicate"} << Request::Unknown;
    QTest::newRow("first request of ours decides") << QByteArrayList{"--week", "--export", "a.csv"} << Request::Week;
    // Qt takes its options with two dashes too, and the word after those that have a value.
    QTest::newRow("Qt option, two dashes") << QByteArrayList{"--platform", "offscreen", "--style=fusion", "--reverse"}
                                           << Request::Run;
    QTest::newRow("Qt option's value is no option") << QByteArrayList{"-qwindowtitle", "--help"} << Request::Run;
    QTest::newRow("Qt option's value given with =") << QByteArrayList{"--style=fusion", "--version"} << Request::Version;
    QTest::newRow("first one wins over an unknown") << QByteArrayList{"--version", "--frobnicate"} << Request::Version;
    QTest::newRow("unknown before ours") << QByteArrayList{"--frobnicate", "--version"} << Request::Unknown;
    QTest::newRow("plain words are Qt's") << QByteArrayList{"notes.txt", "-", "--"} << Request::Run;
    QTest::newRow("week") << QByteArrayList{"--week"} << Request::Week;
    QTest::newRow("help before week") << QByteArrayList{"--help", "--week"} << Request::Help;
    QTest::newRow("weekly export") << QByteArrayList{"--export", "a.csv", "--weekly"} << Request::Export;
    QTest::newRow("weekly before the export") << QByteArrayList{"--weekly", "--export", "-"} << Request::Export;
    QTest::newRow("weekly alone") << QByteArrayList{"--weekly"} << Request::Alone;
    QTest::newRow("weekly with the window") << QByteArrayList{"--week", "--weekly"} << Request::Alone;
    QTest::newRow("weekly as export's file") << QByteArrayList{"--export", "--weekly"} << Request::Export;
    QTest::newRow("help before weekly alone") << QByteArrayList{"--weekly", "--help"} << Request::Help;
    QTest::newRow("remind") << QByteArrayList{"--remind"} << Request::Remind;
    QTest::newRow("remind, dry run") << QByteArrayList{"--remind", "--dry-run"} << Request::Remind;
    QTest::newRow("dry run before remind") << QByteArrayList{"--dry-run", "--remind"} << Request::Remind;
    // A dry run of anything else would do it for real: the line is wrong instead.
    QTest::newRow("dry run alone") << QByteArrayList{"--dry-run"} << Request::Alone;
    QTest::newRow("dry run of the week") << QByteArrayList{"--week", "--dry-run"} << Request::Alone;
    QTest::newRow("dry run, remind not first") << QByteArrayList{"--history", "--remind", "--dry-run"}
                                               << Request::Alone;
    QTest::newRow("help after a dry run") << QByteArrayList{"--dry-run", "--help"} << Request::Help;
    QTest::newRow("remind spelt exactly") << QByteArrayList{"--reminder"} << Request::Unknown;
    QTest::newRow("remind before a missing file") << QByteArrayList{"--remind", "--export"} << Request::Missing;
    QTest::newRow("export's file is the dry run") << QByteArrayList{"--export", "--dry-run"} << Request::Export;
}

void TestCommandLine::dryRunGoesWithRemind_data()
{
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<bool>("dryRun");
    QTest::newRow("remind") << QByteArrayList{"--remind"} << false;
    QTest::newRow("dry run") << QByteArrayList{"--remind", "--dry-run"} << true;
    QTest::newRow("dry run first") << QByteArrayList{"--dry-run", "--remind"} << true;
    QTest::newRow("a Qt option's value") << QByteArrayList{"--remind", "-style", "--dry-run"} << false;
}

void TestCommandLine::dryRunGoesWithRemind()
{
    QFETCH(QByteArrayList, args);
    QFETCH(bool, dryRun);
    const Arguments arguments(args);
    QCOMPARE(CommandLine::request(arguments.argc(), arguments.argv()), Request::Remind);
    QCOMPARE(CommandLine::isDryRun(arguments.argc(), arguments.argv()), dryRun);
}

void TestCommandLine::request()
{
    QFETCH(QByteArrayList, args);
    QFETCH(Request, expected);
    const Arguments arguments(args);
    QCOMPARE(CommandLine::request(arguments.argc(), arguments.argv()), expected);
}

void TestCommandLine::restoreStampIsTheNextWord_data()
{
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<QByteArray>("stamp");
    QTest::newRow("stamp") << QByteArrayList{"--restore", "2026-12-14T20-30-12"} << QByteArray("2026-12-14T20-30-12");
    QTest::newRow("missing") << QByteArrayList{"--restore"} << QByteArray();
    QTest::newRow("first restore") << QByteArrayList{"--restore", "a", "--restore", "b"} << QByteArray("a");
    QTest::newRow("no restore") << QByteArrayList{"--history", "a"} << QByteArray();
    QTest::newRow("not the request") << QByteArrayList{"--week", "--restore", "a"} << QByteArray();
}

void TestCommandLine::restoreStampIsTheNextWord()
{
    QFETCH(QByteArrayList, args);
    QFETCH(QByteArray, stamp);
    const Arguments arguments(args);
    QCOMPARE(QByteArray::fromStdString(CommandLine::restoreStamp(arguments.argc(), arguments.argv())), stamp);
}

void TestCommandLine::exportTargetIsTheNextWord_data()
{
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("given");
    QTest::newRow("file") << QByteArrayList{"--export", "weeks.csv"} << QByteArray("weeks.csv") << true;
    QTest::newRow("standard output") << QByteArrayList{"--export", "-"} << QByteArray("-") << true;
    QTest::newRow("a name like an option") << QByteArrayList{"--export", "--help"} << QByteArray("--help") << true;
    QTest::newRow("after a Qt option") << QByteArrayList{"-platform", "offscreen", "--export", "a"} << QByteArray("a")
                                       << true;
    QTest::newRow("missing") << QByteArrayList{"--export"} << QByteArray() << false;
    QTest::newRow("empty") << QByteArrayList{"--export", ""} << QByteArray() << false;
    QTest::newRow("not the request") << QByteArrayList{"--version", "--export", "a"} << QByteArray() << false;
}

void TestCommandLine::weeklyChoosesTheLayout_data()
{
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<bool>("weekly");
    QTest::newRow("items") << QByteArrayList{"--export", "a.csv"} << false;
    QTest::newRow("weekly after") << QByteArrayList{"--export", "a.csv", "--weekly"} << true;
    QTest::newRow("weekly before") << QByteArrayList{"--weekly", "--export", "a.csv"} << true;
    QTest::newRow("the file named so") << QByteArrayList{"--export", "--weekly"} << false;
}

void TestCommandLine::weeklyChoosesTheLayout()
{
    QFETCH(QByteArrayList, args);
    QFETCH(bool, weekly);
    const Arguments arguments(args);
    QCOMPARE(CommandLine::weeklyExport(arguments.argc(), arguments.argv()), weekly);
}

void TestCommandLine::exportTargetIsTheNextWord()
{
    QFETCH(QByteArrayList, args);
    QFETCH(QByteArray, target);
    QFETCH(bool, given);
    const Arguments arguments(args);
    const std::optional<std::string> found = CommandLine::exportTarget(arguments.argc(), arguments.argv());
    QCOMPARE(found.has_value(), given);
    if (given)
        QCOMPARE(QByteArray::fromStdString(*found), target);
}

void TestCommandLine::wrongCommandLineFailsClearly_data()
{
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("unknown") << QByteArrayList{"--frobnicate"}
                             << QByteArray("vivelta: unknown option --frobnicate\nTry 'vivelta --help' for the options.\n");
    QTest::newRow("export without a file")
        << QByteArrayList{"--export"}
        << QByteArray("vivelta: --export needs a FILE, or - for standard output\nTry 'vivelta --help' for the options.\n");
    QTest::newRow("export without a file after week")
        << QByteArrayList{"--week", "--export"}
        << QByteArray(
               "vivelta: --export needs a FILE, or - for standard output\nTry 'vivelta --help' for the options.\n");
    QTest::newRow("restore without a stamp")
        << QByteArrayList{"--restore"}
        << QByteArray("vivelta: --restore needs a STAMP, as vivelta --history lists them\n"
                      "Try 'vivelta --help' for the options.\n");
    QTest::newRow("unknown after week") << QByteArrayList{
        "--week",
        "--frobnicate"} << QByteArray("vivelta: unknown option --frobnicate\nTry 'vivelta --help' for the options.\n");
    QTest::newRow("weekly without an export")
        << QByteArrayList{"--weekly"}
        << QByteArray("vivelta: --weekly goes with --export FILE\nTry 'vivelta --help' for the options.\n");
    QTest::newRow("dry run without remind")
        << QByteArrayList{"--week", "--dry-run"}
        << QByteArray("vivelta: --dry-run goes only with --remind\nTry 'vivelta --help' for the options.\n");
}

// Nothing is printed on standard output, nothing is read: the window never opens.
void TestCommandLine::wrongCommandLineFailsClearly()
{
    QFETCH(QByteArrayList, args);
    QFETCH(QByteArray, said);
    const File out(std::tmpfile(), std::fclose);
    const File err(std::tmpfile(), std::fclose);
    QVERIFY(out && err);
    const Arguments arguments(args);
    QCOMPARE(CommandLine::answer(arguments.argc(), arguments.argv(), out.get(), err.get()),
             std::optional<int>(CommandLine::UsageError));
    QCOMPARE(contentOf(out.get()), QByteArray());
    QCOMPARE(contentOf(err.get()), said);
}

void TestCommandLine::answerPrintsAndEnds_data()
{
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QByteArray>("printed");
    QTest::newRow("help") << QByteArray("--help") << QByteArray::fromStdString(CommandLine::helpText());
    QTest::newRow("short help") << QByteArray("-h") << QByteArray::fromStdString(CommandLine::helpText());
    QTest::newRow("version") << QByteArray("--version") << QByteArray::fromStdString(CommandLine::versionText());
}

void TestCommandLine::answerPrintsAndEnds()
{
    QFETCH(QByteArray, option);
    QFETCH(QByteArray, printed);
    const File out(std::tmpfile(), std::fclose);
    QVERIFY(out);
    const Arguments arguments({option});
    QCOMPARE(CommandLine::answer(arguments.argc(), arguments.argv(), out.get()), std::optional<int>(0));
    QCOMPARE(contentOf(out.get()), printed);
}

void TestCommandLine::runPrintsNothing()
{
    const File out(std::tmpfile(), std::fclose);
    QVERIFY(out);
    const Arguments arguments({"-platform", "offscreen"});
    QCOMPARE(CommandLine::answer(arguments.argc(), arguments.argv(), out.get()), std::nullopt);
    QCOMPARE(contentOf(out.get()), QByteArray());
}

// "vivelta --version > /dev/full" must not report success for an answer nobody received.
void TestCommandLine::unwritableOutputFails()
{
    const File full(std::fopen("/dev/full", "w"), std::fclose);
    if (!full)
        QSKIP("no /dev/full here");
    const Arguments arguments({"--help"});
    QCOMPARE(CommandLine::answer(arguments.argc(), arguments.argv(), full.get()), std::optional<int>(1));
}

void TestCommandLine::helpNamesTheDataFolderAndOptions()
{
    const QByteArray help = QByteArray::fromStdString(CommandLine::helpText());
    QVERIFY(help.startsWith("Usage: vivelta"));
    QVERIFY(help.contains("$XDG_DATA_HOME/vivelta"));
    QVERIFY(help.contains("~/.local/share/vivelta"));
    QVERIFY(help.startsWith("Usage: vivelta [-h | --help | --version]\n"
                            "       vivelta [--history | --restore STAMP | --export FILE [--weekly]]\n"
                            "       vivelta [--week]\n"
                            "       vivelta --remind [--dry-run]\n"));
    QVERIFY(help.contains("\n  -h, --help "));
    QVERIFY(help.contains("\n  --version "));
    QVERIFY(help.contains("\n  --history "));
    QVERIFY(help.contains("\n  --restore STAMP"));
    QVERIFY(help.contains("\n  --week "));
    QVERIFY(help.contains("\n  --export FILE"));
    QVERIFY(help.contains("\n  --weekly "));
    QVERIFY(help.contains("the\nfolder weeks"));
    QVERIFY(help.contains("\n  --remind "));
    QVERIFY(help.contains("\n  --dry-run "));
    QVERIFY(help.contains("Exit status: 0 done, 1 failed, 2 wrong command line, 3 "));
    QVERIFY(help.endsWith('\n'));
    // Fits a terminal of 80 columns without wrapping.
    for (const QByteArray &line : help.split('\n'))
        QVERIFY2(line.size() < 80, line.constData());
}

void TestCommandLine::versionIsNameAndNumber()
{
    const QByteArray version = QByteArray::fromStdString(CommandLine::versionText());
    QVERIFY2(QRegularExpression(QStringLiteral("^vivelta \\d+\\.\\d+\\.\\d+\\n$"))
                 .match(QString::fromLatin1(version))
                 .hasMatch(),
             version.constData());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
