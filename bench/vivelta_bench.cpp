// Measurements that compare the program's own code with a yardstick run side by side in the same
// process: the data files' load and save against plain copies of the same bytes, the help text's
// scrolling against the same panel standing still, and a repaint of the main window against a
// bare window of the same size.
//   vivelta_bench storage [ITERATIONS]     data files: LoadGrid + SaveGrid and the item lists
//   vivelta_bench prepare FOLDER           writes a full data folder (the start-up benchmark's)
//   vivelta_bench scroll [SECONDS]         the help panel at Interval 10: steps and CPU per second
//   vivelta_bench repaint FOLDER [COUNT]   the main window's pages repainted whole, COUNT times each
#include "model/SheetData.h"
#include "model/WeekBook.h"
#include "platform/Fonts.h"
#include "platform/TextScroller.h"
#include "storage/DataFolder.h"
#include "storage/SheetFile.h"
#include "platform/PageControl.h"
#include "pages/HelpText.h"
#include "pages/MainWindow.h"
#include "app/WeekSession.h"
#include "common/ArchiveWeeks.h"
#include "model/ScoreText.h"
#include "storage/ArchiveFile.h"

#include <QApplication>
#include <QBasicTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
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

const char *const otherFiles[] = {"cfig.vtz", "tot.cfg"};

// One run of what start-up and shutdown do with the eight files: the sheets loaded, the item lists
// read and sorted into the sheets' titles, the totals and the running total read; a week's change
// in each sheet and list (one cell marked or unmarked, one item renamed), so that these six are
// written; then the shutdown's saves of all eight in one batch (the two unchanged files are
// compared and left alone, as the program leaves them).
void loadAndSave(const QString &path)
{
    DataFolder folder(path);
    WeekBook book;
    for (int i = 0; i < 3; ++i) {
        const auto sheet = WeekBook::Sheets[size_t(i)];
        LoadGrid(book.sheet(sheet), folder, QString::fromLatin1(sheetFiles[i]));
        book.setItemList(sheet, folder.readText(QString::fromLatin1(listFiles[i])));
        book.sortItemList(sheet);
    }
    QString others[2];
    for (int i = 0; i < 2; ++i)
        others[i] = folder.readText(QString::fromLatin1(otherFiles[i]));
    for (int i = 0; i < 3; ++i) {
        const auto which = WeekBook::Sheets[size_t(i)];
        SheetData &sheet = book.sheet(which);
        sheet.setCell(1, 1, sheet.cell(1, 1) == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y"));
        QString list = book.itemList(which);
        list[0] = list[0] == u'I' ? u'i' : u'I';
        book.setItemList(which, list);
    }
    folder.beginBatch(); // as the shutdown saves
    for (int i = 0; i < 2; ++i)
        folder.saveText(QString::fromLatin1(otherFiles[i]), others[i]);
    for (int i = 0; i < 3; ++i) {
        const auto which = WeekBook::Sheets[size_t(i)];
        folder.saveText(QString::fromLatin1(listFiles[i]), book.itemList(which));
        SaveGrid(book.sheet(which), folder, QString::fromLatin1(sheetFiles[i]));
    }
    folder.commit();
}

// The file's bytes, read with the system's calls alone.
QByteArray readAll(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0)
        qFatal("cannot read %s", qPrintable(file));
    QByteArray bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

void writeAll(const QByteArray &target, const QByteArray &bytes)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        qFatal("cannot write %s", target.constData());
    ::close(fd);
}

// The same eight files read and written back whole, as a plain copy does; with durable set, as
// durable as the program's save and batched as it is: each file written to a temporary file, all
// synced, then all renamed over the old ones, then the folder synced once.
void copyFiles(const QString &path, bool durable)
{
    std::vector<const char *> names(std::begin(sheetFiles), std::end(sheetFiles));
    names.insert(names.end(), std::begin(listFiles), std::end(listFiles));
    names.insert(names.end(), std::begin(otherFiles), std::end(otherFiles));
    std::vector<std::pair<QByteArray, QByteArray>> written; // temporary, target
    for (const char *name : names) {
        const QString source = path + QLatin1Char('/') + QString::fromLatin1(name);
        const QByteArray target = QFile::encodeName(source + QStringLiteral(".copy"));
        written.emplace_back(durable ? target + ".tmp" : target, target);
        writeAll(written.back().first, readAll(source));
    }
    if (!durable)
        return;
    for (const auto &file : written) {
        const int fd = ::open(file.first.constData(), O_WRONLY);
        ::fsync(fd);
        ::close(fd);
    }
    for (const auto &file : written)
        ::rename(file.first.constData(), file.second.constData());
    const int dir = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}

// The parsing and formatting alone, without any file access.
void parseAndFormat(const std::vector<QString> &texts)
{
    for (const QString &text : texts) {
        SheetData sheet;
        loadSheetText(sheet, text);
        if (sheetFileText(sheet).size() != text.size())
            qFatal("round trip changed the size");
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
    std::vector<QString> lines;
    qint64 bytes = 0;
    for (const char *name : sheetFiles) {
        const QByteArray content = readAll(dir.filePath(QString::fromLatin1(name)));
        bytes += content.size();
        lines.push_back(QString::fromLatin1(content));
    }
    for (const char *name : listFiles)
        bytes += readAll(dir.filePath(QString::fromLatin1(name))).size();
    for (const char *name : otherFiles)
        bytes += readAll(dir.filePath(QString::fromLatin1(name))).size();

    struct Case
    {
        const char *name;
        std::function<void()> run;
        std::vector<double> ms;
    };
    std::vector<Case> cases = {
        {"load, sort, save: eight files", [&] { loadAndSave(dir.path()); }, {}},
        {"plain copy", [&] { copyFiles(dir.path(), false); }, {}},
        {"durable copy (sync, rename; folder)", [&] { copyFiles(dir.path(), true); }, {}},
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
    std::printf("storage: 3 sheets of 8 x 101 cells, every cell filled, 3 item lists of %d lines, the totals and"
                " the running total:"
                " %lld bytes; median of %d runs each, and program / this taken run by run: median (lowest to"
                " highest)\n", ItemLines, bytes, iterations);
    for (const Case &c : cases) {
        std::vector<double> ratios;
        for (int i = 0; i < iterations; ++i)
            ratios.push_back(cases[0].ms[size_t(i)] / c.ms[size_t(i)]);
        std::printf("  %-36s %8.3f ms   program / this = %5.2f (%.2f to %.2f)\n", c.name, median(c.ms),
                    median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
    }
    return 0;
}

struct Spread
{
    double low, median, high;
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

void writeFileAt(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// One session as the program runs it on a folder: the eight files read, the week calculated (so
// the archive is read and a week appended), and the close's save of all that changed.
void sessionWithCalculate(const QString &path)
{
    WeekSession session(path);
    session.readSheetsAndRunningTotal();
    session.readListsAndTotals();
    session.book().showRows();
    session.book().offerEndOfWeek();
    session.book().calculate();
    session.close();
}

// One session that calculates nothing: the archive is never read.
void sessionWithoutCalculate(const QString &path)
{
    WeekSession session(path);
    session.readSheetsAndRunningTotal();
    session.readListsAndTotals();
    session.book().showRows();
    session.close();
}

// One session that reads the archive, as the Week window's first look at the weeks does.
void sessionReadingTheArchive(const QString &path)
{
    WeekSession session(path);
    session.readSheetsAndRunningTotal();
    session.readListsAndTotals();
    session.book().showRows();
    if (!session.archive())
        qFatal("the archive was not read");
    session.close();
}

// What the archive costs a start and a save: a folder with this year's weeks beside one with 50
// years of 30 marked items a week, the same session on each, alternating.
int archiveBenchmark(int iterations)
{
    QTemporaryDir today;
    QTemporaryDir fifty;
    for (const QTemporaryDir *dir : {&today, &fifty}) {
        writeFullFolder(dir->path());
        sessionWithoutCalculate(dir->path());
    }
    const QList<ArchivedWeek> weeks = longArchive(50, 30);
    QByteArray totals;
    for (const ArchivedWeek &week : weeks) {
        if (week.status == ArchivedWeek::Status::Kept)
            totals += scoreText(week.score).toLatin1() + "\r\n";
    }
    writeFileAt(fifty.filePath(QStringLiteral("weeks.csv")), *ArchiveFile::write(weeks));
    writeFileAt(fifty.filePath(QStringLiteral("cfig.vtz")), totals);
    const qint64 size = QFileInfo(fifty.filePath(QStringLiteral("weeks.csv"))).size();

    struct Case
    {
        const char *name;
        std::function<void(const QString &)> run;
    };
    const Case cases[] = {{"start and close, nothing calculated", sessionWithoutCalculate},
                          {"start, read the archive, close", sessionReadingTheArchive},
                          {"start, Calculate, close", sessionWithCalculate}};
    std::printf("archive: %lld weeks (%lld bytes of weeks.csv) against none; median of %d runs each, and the ratio"
                " taken pair by pair: median (lowest to highest)\n",
                qlonglong(weeks.size()), size, iterations);
    for (const Case &c : cases) {
        std::vector<double> short_, long_, ratios;
        for (int i = 0; i < iterations; ++i) {
            QElapsedTimer t;
            t.start();
            c.run(today.path());
            short_.push_back(t.nsecsElapsed() / 1e6);
            t.start();
            c.run(fifty.path());
            long_.push_back(t.nsecsElapsed() / 1e6);
            ratios.push_back(long_.back() / short_.back());
        }
        const Spread r = spread(ratios);
        std::printf("  %-36s none %8.3f ms   50 years %8.3f ms   ratio %6.2f (%.2f to %.2f)\n", c.name,
                    median(short_), median(long_), r.median, r.low, r.high);
    }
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
    explicit StepCounter(const TextScroller &panel) : panel(panel), last(panel.scrollOffset()) {}
    void sample()
    {
        const int now = panel.scrollOffset();
        steps += now <= last ? last - now : 1;
        last = now;
    }
    const TextScroller &panel;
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

// The spread of per-pair ratios: lowest, median, highest.
// The least a scrolling picture can cost with Qt on this display: a bare widget of the panel's
// size that moves its picture up a pixel every 10 ms and paints the one row coming in.
class ScrollFloor : public QWidget
{
public:
    ScrollFloor()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(833, 550);
    }
    void run(bool on)
    {
        if (on)
            timer.start(10, this);
        else
            timer.stop();
    }

protected:
    void timerEvent(QTimerEvent *) override
    {
        ++rows;
        scroll(0, -1, rect().adjusted(1, 1, -1, -1));
    }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(rows & 0xFF, 226, 166));
    }

private:
    QBasicTimer timer;
    int rows = 0;
};

// Runs the event loop for the given seconds; returns CPU milliseconds per second of wall time.
double cpuPerSecondOver(int seconds, QElapsedTimer &wall)
{
    const double cpu0 = cpuMs();
    wall.start();
    // A local loop: quitting the application would close the windows.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuMs() - cpu0) / (wall.nsecsElapsed() / 1e9);
}

int scrollBenchmark(int argc, char *argv[], int seconds)
{
    QApplication app(argc, argv);
    // The fonts and the text of the program's help page, so that each step draws the same.
    Fonts::registerFonts();
    TextScroller panel;
    panel.setCredits(helpCredits());
    panel.setCreditsFont(Fonts::arialBlack(16));
    panel.resize(833, 550);
    panel.setInterval(10);
    PaintCounter paintCounter;
    panel.installEventFilter(&paintCounter);
    panel.show();
    ScrollFloor floor;
    floor.move(panel.pos() + QPoint(40, 40));
    floor.show();

    QEventLoop settle; // the first frames, not measured
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    QElapsedTimer wall;
    const double stillCpu = cpuPerSecondOver(seconds, wall);

    // The text starts below the bottom edge; measure once it fills the panel.
    panel.setAnimate(true);
    for (int i = 0; i < panel.height(); ++i)
        panel.step();
    constexpr int Pairs = 3;
    std::vector<double> cpu, floorCpu, ratios, steps, paints;
    for (int pair = 0; pair < Pairs; ++pair) {
        panel.setInterval(10);
        StepCounter counter(panel);
        const long paints0 = paintCounter.paints;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] { counter.sample(); });
        // Often enough that a step is never missed in the count, rarely enough to cost little.
        sampler.start(100);
        cpu.push_back(cpuPerSecondOver(seconds, wall));
        sampler.stop();
        counter.sample();
        const double elapsed = wall.nsecsElapsed() / 1e9;
        steps.push_back(counter.steps / elapsed);
        paints.push_back((paintCounter.paints - paints0) / elapsed);
        // A period of 0 stops the panel where it is.
        panel.setInterval(0);

        floor.run(true);
        floorCpu.push_back(cpuPerSecondOver(seconds, wall));
        floor.run(false);
        ratios.push_back(cpu.back() / floorCpu.back());
    }
    const Spread r = spread(ratios);
    std::printf("help panel alone, 833 x 550, Interval 10, %d pairs of %d s, alternating with a bare widget that"
                " scrolls a picture as often (the floor)\n"
                "  scrolling: %.1f steps/s (100 asked), %.1f paints/s, %.1f ms CPU/s   floor %.1f ms CPU/s"
                "   per-pair ratio %.2f (%.2f to %.2f)\n"
                "  still:     %.1f ms CPU/s\n",
                Pairs, seconds, median(steps), median(paints), median(cpu), median(floorCpu), r.median, r.low, r.high,
                stillCpu);
    return 0;
}

// Milliseconds to bring a page to the front and paint it at once, painting and flushing included.
// Coming from another page, every control of the page paints itself; a repaint of a window whose
// picture is unchanged paints little, as Qt keeps the controls that cover the pages.
template<typename Turn>
double turnMs(QWidget &window, Turn turn)
{
    QElapsedTimer t;
    t.start();
    turn();
    window.repaint();
    return t.nsecsElapsed() / 1e6;
}

// Milliseconds to render the whole window, every visible control painting itself, into a picture.
double grabMs(QWidget &w)
{
    QElapsedTimer t;
    t.start();
    const QPixmap pixmap = w.grab();
    const double ms = t.nsecsElapsed() / 1e6;
    if (pixmap.isNull())
        qFatal("grab gave nothing");
    return ms;
}

// The real main window after start-up, each page in turn brought to the front from the page before
// it and painted, and the whole window rendered, COUNT times each; the bare six-tab window of the
// same size does the same between every two, so each pair shares the machine's moment and the
// ratio is taken pair by pair.
int repaintBenchmark(int argc, char *argv[], const QString &folder, int count)
{
    QApplication app(argc, argv);
    WeekSession session(folder);
    MainWindow form(session.book());
    form.FormCreate({[&] { session.readSheetsAndRunningTotal(); }, [&] { session.readListsAndTotals(); }});
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("the main window was not shown");
    PageControl *tabber = form.findChild<PageControl *>(QStringLiteral("Tabber"));

    QTabWidget bare;
    for (const char *name : {"Main", "Healthy Food", "Indulgences", "Exercises", "Configure", "Help"})
        bare.addTab(new QLabel(QString::fromLatin1(name)), QString::fromLatin1(name));
    bare.resize(form.size());
    bare.move(form.pos() + QPoint(40, 40));
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        qFatal("the bare window was not shown");

    std::printf("main window %d x %d after start-up, %d times each, alternating with a bare six-tab window of the"
                " same size;\n  ms, median, and the per-pair ratio vivelta / bare: median (lowest to highest)\n",
                form.width(), form.height(), count);
    static const char *const pageNames[] = {"Main", "Healthy Food", "Indulgences", "Exercises", "Configure", "Help"};
    const int pages = std::min(tabber->count(), 6);
    double turnTotal = 0, grabTotal = 0;
    for (int page = 0; page < pages; ++page) {
        const int before = (page + pages - 1) % pages;
        auto settle = [&] {
            tabber->setActiveIndex(before);
            bare.setCurrentIndex(before);
            QCoreApplication::processEvents();
        };
        std::vector<double> turns, bareTurns, turnRatios, grabs, bareGrabs, grabRatios;
        for (int i = 0; i < count; ++i) {
            settle();
            turns.push_back(turnMs(form, [&] { tabber->setActiveIndex(page); }));
            bareTurns.push_back(turnMs(bare, [&] { bare.setCurrentIndex(page); }));
            turnRatios.push_back(turns.back() / bareTurns.back());
            grabs.push_back(grabMs(form));
            bareGrabs.push_back(grabMs(bare));
            grabRatios.push_back(grabs.back() / bareGrabs.back());
        }
        // How many controls paint themselves when the page comes to the front.
        settle();
        PaintCounter painted;
        app.installEventFilter(&painted);
        tabber->setActiveIndex(page);
        form.repaint();
        app.removeEventFilter(&painted);
        const Spread t = spread(turnRatios), g = spread(grabRatios);
        std::printf("  %-12s to front %6.3f ms (%2ld controls painted)  bare %6.3f ms  ratio %5.2f (%.2f to %.2f)"
                    "   whole window %6.3f ms  bare %6.3f ms  ratio %5.2f (%.2f to %.2f)\n",
                    pageNames[page], median(turns), painted.paints, median(bareTurns), t.median, t.low, t.high,
                    median(grabs), median(bareGrabs), g.median, g.low, g.high);
        turnTotal += median(turns);
        grabTotal += median(grabs);
    }
    std::printf("  sum over the six pages: to front %.3f ms, whole window %.3f ms\n", turnTotal, grabTotal);
    tabber->setActiveIndex(0);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("storage"))
        return storageBenchmark(argc > 2 ? std::max(1, atoi(argv[2])) : 50);
    if (mode == QLatin1String("archive")) {
        QCoreApplication app(argc, argv);
        return archiveBenchmark(argc > 2 ? std::max(1, atoi(argv[2])) : 10);
    }
    if (mode == QLatin1String("prepare") && argc > 2) {
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        writeFullFolder(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (mode == QLatin1String("scroll"))
        return scrollBenchmark(argc, argv, argc > 2 ? std::max(1, atoi(argv[2])) : 5);
    if (mode == QLatin1String("repaint") && argc > 2)
        return repaintBenchmark(argc, argv, QString::fromLocal8Bit(argv[2]), argc > 3 ? std::max(1, atoi(argv[3])) : 200);
    std::fprintf(stderr, "usage: vivelta_bench storage [ITERATIONS] | archive [ITERATIONS] | prepare FOLDER"
                         " | scroll [SECONDS] | repaint FOLDER [COUNT]\n");
    return 2;
}
