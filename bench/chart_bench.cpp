// The Progress tab's cost per frame with 50 years of weeks behind the user against a user of two
// months: the real Week window, its range on "Everything", the chart on the last week, then one
// Left key on the chart, or one resize step of the window, and the frame it brings.
//   vivelta_chart_bench count WEEKS left|edge|resize STEPS   the steps inside vivelta_chart_steps(),
//                                                       for callgrind --toggle-collect
//   vivelta_chart_bench time PAIRS STEPS                wall time per frame, 8 weeks and 2,608 weeks
//                                                       side by side in one process, alternating
#include "common/ArchiveInMemory.h"
#include "common/ArchiveWeeks.h"
#include "model/Clock.h"
#include "model/WeekBook.h"
#include "model/ScoreText.h"
#include "week/ProgressChart.h"
#include "week/WeekWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr QSize WindowSize(900, 640);

// Counts the paints of the chart and of everything inside it; a frame may take more than one.
class ChartPaints : public QObject
{
public:
    explicit ChartPaints(QWidget *chart)
        : m_chart(chart)
    {
        qApp->installEventFilter(this);
    }
    ~ChartPaints() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (watched == m_chart || m_chart->isAncestorOf(static_cast<QWidget *>(watched))))
            ++count;
        return false;
    }

private:
    QWidget *m_chart;
};

// The Week window of a user with the given number of weeks, each calculated on a Sunday, on its
// Progress tab showing every week, the chart in focus on the last week.
struct ProgressWindow
{
    explicit ProgressWindow(int weekCount)
    {
        // The latest weeks of the 50 years, so that both users' last week is last Sunday.
        const QList<ArchivedWeek> all = longArchive(50);
        const QList<ArchivedWeek> weeks = all.mid(all.size() - std::min<qsizetype>(weekCount, all.size()));
        QStringList totals;
        qint32 running = 0;
        for (const ArchivedWeek &week : weeks) {
            if (week.status == ArchivedWeek::Status::Kept) {
                totals << scoreText(week.score);
                running += week.score;
            }
        }
        archive.weeks.setWeeks(weeks);
        book.totals()->setEntries(totals);
        book.setRunningTotal(running);
        window = std::make_unique<WeekWindow>(book, &archive);
        window->resize(WindowSize);
        window->show();
        window->showTab(WeekKeys::Key::ProgressTab);
        window->findChild<QComboBox *>(QStringLiteral("progressRange"))->setCurrentIndex(2);
        chart = window->findChild<QWidget *>(QStringLiteral("progressChart"));
        chart->setFocus();
        QTest::keyClick(chart, Qt::Key_End);
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    WeekBook book;
    ArchiveInMemory archive;
    std::unique_ptr<WeekWindow> window;
    QWidget *chart = nullptr;
};

enum class Step { Left, Edge, Resize };

// One step and the frame it brings. A Left key goes back a week, or to the last week with End
// from the first; a resize step widens the window by 4 pixels, as a drag of its edge does, and
// narrows it back after 20.
void step(ProgressWindow &w, Step kind, int i)
{
    if (kind == Step::Resize)
        w.window->resize(WindowSize.width() + 4 * (1 + i % 20), WindowSize.height());
    else if (static_cast<ProgressChart *>(w.chart)->currentBar() == 0)
        QTest::keyClick(w.chart, Qt::Key_End);
    else
        QTest::keyClick(w.chart, Qt::Key_Left);
    ProgressWindow::settle();
}

// The chart's horizontal scroll bars' places, those of the table below it left out.
QList<int> chartScrollPlaces(const ProgressWindow &w)
{
    QList<int> places;
    for (const QScrollBar *bar : w.chart->parentWidget()->parentWidget()->findChildren<QScrollBar *>()) {
        if (bar->orientation() == Qt::Horizontal && !qobject_cast<QAbstractItemView *>(bar->parentWidget()->parentWidget()))
            places << bar->value();
    }
    return places;
}

// Left keys up to the first that scrolls the chart: from there on each Left key scrolls it.
bool toTheViewsEdge(ProgressWindow &w)
{
    const QList<int> before = chartScrollPlaces(w);
    for (int i = 0; i < 400; ++i) {
        QTest::keyClick(w.chart, Qt::Key_Left);
        ProgressWindow::settle();
        if (chartScrollPlaces(w) != before)
            return true;
    }
    return false;
}

} // namespace

// The steps callgrind counts: its name is given to --toggle-collect, so it is kept out of line and
// unmangled. Returns the frames: the steps that painted the chart.
extern "C" __attribute__((noinline)) int vivelta_chart_steps(ProgressWindow *w, Step kind, int steps)
{
    ChartPaints paints(w->chart);
    int frames = 0;
    for (int i = 0; i < steps; ++i) {
        const int before = paints.count;
        step(*w, kind, i);
        frames += paints.count > before ? 1 : 0;
    }
    return frames;
}

namespace {

int countSteps(int weekCount, Step kind, int steps)
{
    ProgressWindow w(weekCount);
    if (kind == Step::Edge && !toTheViewsEdge(w)) {
        std::puts("the chart never scrolled");
        return 1;
    }
    // The first frames fill the caches of glyphs and styles that every later frame finds full.
    for (int i = 0; i < 3; ++i)
        step(w, kind, i);
    const int frames = vivelta_chart_steps(&w, kind, steps);
    std::printf("%d steps, %d frames\n", steps, frames);
    return frames == steps ? 0 : 1;
}

double msPerStep(ProgressWindow &w, Step kind, int steps)
{
    QElapsedTimer t;
    t.start();
    vivelta_chart_steps(&w, kind, steps);
    return t.nsecsElapsed() / 1e6 / steps;
}

int timeSteps(int pairs, int steps)
{
    ProgressWindow few(8);
    ProgressWindow many(2608);
    for (Step kind : {Step::Left, Step::Edge, Step::Resize}) {
        std::vector<double> fewMs, manyMs, ratios;
        for (int pair = 0; pair < pairs; ++pair) {
            for (ProgressWindow *w : {&few, &many}) {
                QTest::keyClick(w->chart, Qt::Key_End);
                w->window->resize(WindowSize);
                ProgressWindow::settle();
            }
            if (kind == Step::Edge && !toTheViewsEdge(many)) {
                std::puts("  Left key at the view's edge: the chart never scrolls");
                break;
            }
            // Eight weeks fit in the view: their Left key is the yardstick of one that scrolls too.
            fewMs.push_back(msPerStep(few, kind == Step::Edge ? Step::Left : kind, steps));
            manyMs.push_back(msPerStep(many, kind, steps));
            ratios.push_back(manyMs.back() / fewMs.back());
        }
        if (ratios.empty())
            continue;
        const auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::printf("  %-14s 8 weeks %7.3f ms   2,608 weeks %7.3f ms   ratio %5.2f (%.2f to %.2f)\n",
                    kind == Step::Left ? "Left key" : kind == Step::Edge ? "Left, scrolled" : "resize step", median(fewMs), median(manyMs), median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The Week window keeps its place in the user's settings: here in a folder of the run's own.
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QApplication app(argc, argv);
    // The day after the last of 50 years of Sunday Calculates.
    const QDateTime now(longArchive(50).last().date.addDays(1), QTime(9, 0));
    Clock::setNowForTesting([now] { return now; });
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("count") && argc > 4) {
        const QLatin1String name(argv[3]);
        const Step kind = name == QLatin1String("resize") ? Step::Resize
            : name == QLatin1String("edge")               ? Step::Edge
                                                          : Step::Left;
        return countSteps(std::max(1, atoi(argv[2])), kind, std::max(1, atoi(argv[4])));
    }
    if (mode == QLatin1String("time") && argc > 3)
        return timeSteps(std::max(1, atoi(argv[2])), std::max(1, atoi(argv[3])));
    std::fprintf(stderr, "usage: vivelta_chart_bench count WEEKS left|edge|resize STEPS | time PAIRS STEPS\n");
    return 2;
}
