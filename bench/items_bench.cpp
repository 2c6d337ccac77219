// The Items tab's first look: a Week window over an archive held in memory (no file is read), its
// Items tab brought to the front, the figures counted and the table drawn; at 0 and at 50 years of
// 30 marked items a week, the 30 items listed on the sheets either way.
//   vivelta_items_bench time [PAIRS]   wall time, 0 and 50 years alternating; the ratio pair by pair,
//                                      and the longest the event loop was kept from input
//   vivelta_items_bench once YEARS     one first look, for callgrind: run it with
//                                      --collect-atstart=no --toggle-collect=vivelta_items_first_look
//   vivelta_items_bench year YEARS     the same for the Year tab's first look (toggle on
//                                      vivelta_year_first_look)
#include "common/ArchiveInMemory.h"
#include "common/ArchiveWeeks.h"
#include "model/WeekBook.h"
#include "week/WeekWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The book of the user whose archive longArchive() makes: the same 30 items on the three sheets.
void listItems(WeekBook &book)
{
    book.showRows();
    std::array<QStringList, 3> titles;
    for (QStringList &list : titles)
        list << QString();
    const ArchivedWeek sample = longArchive(1, 30).constFirst();
    for (WeekBook::Sheet sheet : WeekBook::Sheets) {
        for (const ArchivedWeek::Item &item : sample.itemsOf(sheet))
            titles[size_t(sheet)] << item.name;
        book.sheet(sheet).setRowTitles(titles[size_t(sheet)]);
    }
}

struct Setup
{
    explicit Setup(int years, int itemsPerWeek = 30)
    {
        listItems(book);
        archive.weeks.setWeeks(years > 0 ? longArchive(years, itemsPerWeek) : QList<ArchivedWeek>());
        window = std::make_unique<WeekWindow>(book, &archive);
        window->show();
        QApplication::processEvents();
    }
    WeekBook book;
    ArchiveInMemory archive;
    std::unique_ptr<WeekWindow> window;
};

// The tab shows its figures once no sign of counting is left in it.
bool counted(const QWidget *tab)
{
    const QLabel *status = tab->findChild<QLabel *>(QStringLiteral("countingStatus"));
    return !status || status->isHidden();
}

// Until the figures are shown: the longest the event loop was kept from input, in ms.
template<typename Show>
double lookAt(WeekWindow *window, Show show)
{
    QElapsedTimer block;
    block.start();
    show(window);
    double longest = block.nsecsElapsed() / 1e6;
    QWidget *tab = window->findChild<QTabWidget *>(QStringLiteral("weekTabs"))->currentWidget();
    while (!counted(tab)) {
        block.start();
        QApplication::processEvents();
        longest = std::max(longest, block.nsecsElapsed() / 1e6);
    }
    tab->grab();
    return longest;
}

} // namespace

extern "C" Q_NEVER_INLINE double vivelta_items_first_look(WeekWindow *window)
{
    return lookAt(window, [](WeekWindow *w) { w->showTab(WeekKeys::Key::ItemsTab); });
}

extern "C" Q_NEVER_INLINE double vivelta_year_first_look(WeekWindow *window)
{
    return lookAt(window, [](WeekWindow *w) { w->showTab(WeekKeys::Key::YearTab); });
}

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

using Look = double (*)(WeekWindow *);

void timeLook(const char *what, Look look, int pairs)
{
    std::vector<double> none, fifty, ratios, blockNone, blockFifty;
    for (int i = 0; i < pairs; ++i) {
        for (int years : {0, 50}) {
            Setup setup(years);
            QElapsedTimer t;
            t.start();
            const double block = look(setup.window.get());
            (years ? fifty : none).push_back(t.nsecsElapsed() / 1e6);
            (years ? blockFifty : blockNone).push_back(block);
        }
        ratios.push_back(fifty.back() / none.back());
    }
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "  %s, first look until drawn, %d pairs: 0 years %.2f ms, 50 years %.2f ms; ratio %.1f (%.1f to %.1f)\n", what,
        pairs, median(none), median(fifty), median(ratios), sorted.front(), sorted.back());
    std::printf("    longest the event loop was kept from input: 0 years %.2f ms, 50 years %.2f ms (medians;"
                " worst at 50 years %.2f ms)\n",
                median(blockNone), median(blockFifty), *std::max_element(blockFifty.begin(), blockFifty.end()));
}

int timePairs(int pairs)
{
    timeLook("Items tab", vivelta_items_first_look, pairs);
    timeLook("Year tab", vivelta_year_first_look, pairs);
    // Far beyond a life: 5,000 weeks of 100 items, three looks.
    std::vector<double> extreme, blockExtreme;
    for (int i = 0; i < 3; ++i) {
        Setup setup(96, 100);
        QElapsedTimer t;
        t.start();
        blockExtreme.push_back(vivelta_items_first_look(setup.window.get()));
        extreme.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  Items tab, 5,000 weeks of 100 items, 3 looks: %.1f ms; the event loop kept from input for"
                " %.2f ms at most\n",
                median(extreme), *std::max_element(blockExtreme.begin(), blockExtreme.end()));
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
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "time")
        return timePairs(argc > 2 ? std::max(1, atoi(argv[2])) : 10);
    if ((mode == "once" || mode == "year") && argc > 2) {
        Setup setup(atoi(argv[2]));
        (mode == "once" ? vivelta_items_first_look : vivelta_year_first_look)(setup.window.get());
        return 0;
    }
    std::fprintf(stderr, "usage: vivelta_items_bench time [PAIRS] | once YEARS | year YEARS\n");
    return 2;
}
