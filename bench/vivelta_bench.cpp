// Measurements that compare the program's own code with a yardstick run side by side in the same
// process: the data files' load and save against plain copies of the same bytes, and the help
// text's scrolling against the same panel standing still.
//   vivelta_bench storage [ITERATIONS]   data files: LoadGrid + SaveGrid and the item lists
//   vivelta_bench prepare FOLDER         writes a full data folder (the start-up benchmark's)
//   vivelta_bench scroll [SECONDS]       the help panel at Interval 10: steps and CPU per second
#include "model/SheetData.h"
#include "platform/Fonts.h"
#include "platform/ScrollingCredits.h"
#include "storage/DataFolder.h"
#include "storage/SheetFile.h"
#include "ui/HelpText.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const char *const sheetFiles[] = {"indsave.txt", "Hfood.txt", "EXEsave.txt"};
const char *const listFiles[] = {"mem1.txt", "mem2.txt", "mem3.txt"};
constexpr int ItemLines = 1000;

// A sheet as large as the program ever makes one, every cell holding text.
void fillSheet(SheetData &sheet, int seed)
{
    static const char *const days[] = {"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
    sheet.setColCount(8);
    sheet.setRowCount(101);
    for (int c = 0; c < 8; ++c)
        sheet.setCell(c, 0, QString::fromLatin1(days[c]));
    for (int r = 1; r < 101; ++r) {
        sheet.setCell(0, r, QStringLiteral("Item %1 of sheet %2, a longer name").arg(r).arg(seed));
        for (int c = 1; c < 8; ++c)
            sheet.setCell(c, r, (r + c) % 3 ? QStringLiteral("Y") : QStringLiteral("N"));
    }
}

QString itemListText(int seed)
{
    QString text;
    for (int i = 0; i < ItemLines; ++i)
        text += QStringLiteral("Item %1 of list %2 with a few words\r\n").arg(ItemLines - i).arg(seed);
    return text;
}

void writeFullFolder(const QString &path)
{
    DataFolder folder(path);
    for (int i = 0; i < 3; ++i) {
        SheetData sheet;
        fillSheet(sheet, i);
        SaveGrid(sheet, folder, QString::fromLatin1(sheetFiles[i]));
        folder.saveText(QString::fromLatin1(listFiles[i]), itemListText(i));
    }
    folder.saveText(QStringLiteral("cfig.vtz"), QStringLiteral("000090\r\n000120\r\n"));
    folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("210"));
}

// One run of what start-up and shutdown do with these six files.
void loadAndSave(const QString &path)
{
    DataFolder folder(path);
    SheetData sheets[3];
    QString lists[3];
    for (int i = 0; i < 3; ++i) {
        LoadGrid(sheets[i], folder, QString::fromLatin1(sheetFiles[i]));
        lists[i] = folder.readText(QString::fromLatin1(listFiles[i]));
    }
    for (int i = 0; i < 3; ++i) {
        folder.saveText(QString::fromLatin1(listFiles[i]), lists[i]);
        SaveGrid(sheets[i], folder, QString::fromLatin1(sheetFiles[i]));
    }
}

QByteArray readAll(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file));
    return f.readAll();
}

// The same bytes read and written back whole, as a plain copy does; with durable set, also
// written through a synced temporary file and a rename, the way the program replaces a file.
void copyFiles(const QString &path, bool durable)
{
    std::vector<const char *> names(std::begin(sheetFiles), std::end(sheetFiles));
    names.insert(names.end(), std::begin(listFiles), std::end(listFiles));
    for (const char *name : names) {
        const QString source = path + QLatin1Char('/') + QString::fromLatin1(name);
        const QByteArray bytes = readAll(source);
        const QByteArray target = QFile::encodeName(source + QStringLiteral(".copy"));
        const QByteArray temporary = target + ".tmp";
        const int fd = ::open(durable ? temporary.constData() : target.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            qFatal("cannot write %s", target.constData());
        if (durable) {
            ::fsync(fd);
            ::rename(temporary.constData(), target.constData());
            const int dir = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
            ::fsync(dir);
            ::close(dir);
        }
        ::close(fd);
    }
}

// The parsing and formatting alone, without any file access.
void parseAndFormat(const std::vector<QStringList> &lines)
{
    for (const QStringList &fileLines : lines) {
        SheetData sheet;
        loadSheetLines(sheet, fileLines);
        if (sheetFileLines(sheet).size() != fileLines.size())
            qFatal("round trip changed the line count");
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int storageBenchmark(int iterations)
{
    QTemporaryDir dir;
    writeFullFolder(dir.path());
    loadAndSave(dir.path()); // the program's own spelling of every file from now on
    std::vector<QStringList> lines;
    qint64 bytes = 0;
    for (const char *name : sheetFiles) {
        const QByteArray content = readAll(dir.filePath(QString::fromLatin1(name)));
        bytes += content.size();
        lines.push_back(QString::fromLatin1(content).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    }
    for (const char *name : listFiles)
        bytes += readAll(dir.filePath(QString::fromLatin1(name))).size();

    struct Case
    {
        const char *name;
        std::function<void()> run;
        std::vector<double> ms;
    };
    std::vector<Case> cases = {
        {"LoadGrid+SaveGrid, item lists", [&] { loadAndSave(dir.path()); }, {}},
        {"plain copy", [&] { copyFiles(dir.path(), false); }, {}},
        {"synced copy (temp+fsync+rename)", [&] { copyFiles(dir.path(), true); }, {}},
        {"parse+format sheets, no files", [&] { parseAndFormat(lines); }, {}},
    };
    // Interleaved, so that a slow moment of the machine falls on every case alike.
    for (int i = 0; i < iterations; ++i) {
        for (Case &c : cases) {
            QElapsedTimer t;
            t.start();
            c.run();
            c.ms.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("storage: 3 sheets of 8 x 101 cells, every cell filled, and 3 item lists of %d lines:"
                " %lld bytes; median of %d runs each\n", ItemLines, bytes, iterations);
    const double program = median(cases[0].ms);
    for (const Case &c : cases)
        std::printf("  %-34s %9.3f ms   program / this = %6.2f\n", c.name, median(c.ms), program / median(c.ms));
    return 0;
}

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Counts the panel's steps: the offset falls by one a step and jumps back up on a restart, which
// is counted as one step (a few steps lost every restart, many seconds apart).
struct StepCounter
{
    explicit StepCounter(const TScrollingCredits &panel) : panel(panel), last(panel.scrollOffset()) {}
    void sample()
    {
        const int now = panel.scrollOffset();
        steps += now <= last ? last - now : 1;
        last = now;
    }
    const TScrollingCredits &panel;
    int last;
    long steps = 0;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    long paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

int scrollBenchmark(int argc, char *argv[], int seconds)
{
    QApplication app(argc, argv);
    // The fonts and the text of the program's help page, so that each step draws the same.
    Fonts::registerFonts();
    TScrollingCredits panel;
    panel.setCredits(helpCredits());
    panel.setCreditsFont(Fonts::arialBlack(16));
    panel.resize(833, 550);
    panel.setInterval(10);
    PaintCounter paintCounter;
    panel.installEventFilter(&paintCounter);
    panel.show();

    double paintsPerSecond = 0;
    auto measure = [&](bool animate, double &cpuPerSecond, double &stepsPerSecond) {
        panel.setAnimate(animate);
        // The text starts below the bottom edge; measure once it fills the panel.
        if (animate) {
            for (int i = 0; i < panel.height(); ++i)
                panel.step();
        }
        StepCounter counter(panel);
        const long paints0 = paintCounter.paints;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] { counter.sample(); });
        // Often enough that a step is never missed in the count, rarely enough to cost little.
        sampler.start(100);
        QElapsedTimer wall;
        const double cpu0 = cpuMs();
        wall.start();
        // A local loop: quitting the application would close the panel's window.
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        counter.sample();
        const double elapsed = wall.nsecsElapsed() / 1e9;
        cpuPerSecond = (cpuMs() - cpu0) / elapsed;
        stepsPerSecond = counter.steps / elapsed;
        paintsPerSecond = (paintCounter.paints - paints0) / elapsed;
    };
    double idleCpu = 0, idleSteps = 0, runCpu = 0, runSteps = 0;
    QEventLoop settle; // the first frames, not measured
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    measure(false, idleCpu, idleSteps);
    measure(true, runCpu, runSteps);
    std::printf("help panel alone, 833 x 550, Interval 10, %d s each:\n"
                "  scrolling: %.1f steps/s (100 asked), %.1f paints/s, %.1f ms CPU/s\n"
                "  still:     %.1f ms CPU/s   scrolling / still = %.1f\n",
                seconds, runSteps, paintsPerSecond, runCpu, idleCpu, idleCpu > 0 ? runCpu / idleCpu : 0.0);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("storage"))
        return storageBenchmark(argc > 2 ? std::max(1, atoi(argv[2])) : 50);
    if (mode == QLatin1String("prepare") && argc > 2) {
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        writeFullFolder(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (mode == QLatin1String("scroll"))
        return scrollBenchmark(argc, argv, argc > 2 ? std::max(1, atoi(argv[2])) : 5);
    std::fprintf(stderr, "usage: vivelta_bench storage [ITERATIONS] | prepare FOLDER | scroll [SECONDS]\n");
    return 2;
}
