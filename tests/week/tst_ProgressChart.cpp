// The chart of the weeks as a widget: its pixels worked out once per change, the current week
// kept in view, its colours from the palette, light or dark, and its legend.

#include "week/ProgressChart.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using Bar = ProgressChart::Bar;

namespace {

// Marks of 600, -200 and 500 give a score of 900; a week without marks gets the fixed score 300.
// The running total is score times n + 1, so week 2 has 2700, which is a true sum only while the
// weeks before it have the same score.
Bar week(int n, std::optional<std::array<qint32, 3>> points = std::array<qint32, 3>{600, -200, 500})
{
    Bar bar;
    bar.monday = QDate(2000, 1, 3).addDays(7 * n);
    bar.points = points;
    bar.score = points ? (*points)[0] + (*points)[1] + (*points)[2] : 300;
    bar.average = bar.score;
    bar.runningTotal = bar.score * (n + 1);
    bar.spoken = QStringLiteral("week %1").arg(n);
    return bar;
}

// The weeks follow one another without a gap, so a bar's index is also its week's number:
// weeks(2608) ends with bar 2607.
QList<Bar> weeks(int count)
{
    QList<Bar> bars;
    for (int n = 0; n < count; ++n)
        bars << week(n);
    return bars;
}

QPalette palette(QColor base, QColor text)
{
    QPalette p;
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Window, base);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    return p;
}

// A pixel of the viewport, in its own coordinates.
QColor pixel(ProgressChart &chart, QPoint at)
{
    // The viewport is painted anew for each call, so the colour is what the widget draws now. The
    // point is used as an image pixel, which matches widget coordinates at a device pixel ratio of
    // 1.
    return chart.viewport()->grab().toImage().pixelColor(at);
}

} // namespace

// Each test makes a chart of its own, so no current week or scroll position passes from one to the
// next. Qt Test runs the slots in the order declared and calls drawsFromThePalette once for each
// row that its _data slot adds.
class TestProgressChart : public QObject
{
    Q_OBJECT

private slots:
    void placedOncePerChangeOfWeeksOrSize();
    void followsTheCurrentWeek();
    void clickChoosesTheWeek();
    void drawsFromThePalette_data();
    void drawsFromThePalette();
    void legendNamesWhatIsDrawn();
};

void TestProgressChart::placedOncePerChangeOfWeeksOrSize()
{
    ProgressChart chart;
    chart.resize(900, 400);
    chart.setBars(weeks(2608));
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Counted once the window is exposed, so that placings caused by showing it are not taken for
    // placings caused by the keys.
    const int placed = chart.placings();
    chart.setFocus();
    for (int i = 0; i < 50; ++i) {
        QTest::keyClick(&chart, Qt::Key_Left);
        // repaint() paints at once, where update() could merge several steps into one paint; so
        // each of the 50 moves is really drawn before the count is compared.
        chart.viewport()->repaint();
    }
    QTest::keyClick(&chart, Qt::Key_Home);
    chart.viewport()->repaint();
    QCOMPARE(chart.placings(), placed);
    chart.resize(904, 400);
    // Lets the events that the resize left waiting be handled before the count is read.
    QCoreApplication::processEvents();
    QCOMPARE(chart.placings(), placed + 1);
    chart.setBars(weeks(10));
    // Still measured from the first count: one placing for the new width and one for the new
    // weeks, the latter without waiting for an event.
    QCOMPARE(chart.placings(), placed + 2);
}

// After End the chart shows the last week, after Home the first, and any week the keyboard is on.
void TestProgressChart::followsTheCurrentWeek()
{
    ProgressChart chart;
    chart.resize(600, 400);
    chart.setBars(weeks(2608));
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Setting the bars makes the last of them current, without a key or a call to setCurrentBar.
    QCOMPARE(chart.currentBar(), 2607);
    const QRect view = chart.viewport()->rect();
    QVERIFY(view.contains(chart.barRect(2607)));
    QTest::keyClick(&chart, Qt::Key_Home);
    QVERIFY(view.contains(chart.barRect(0)));
    // A bar out of view has an empty rectangle, so barRect also tells whether a bar is shown.
    QVERIFY(chart.barRect(2607).isEmpty());
    QCOMPARE(chart.horizontalScrollBar()->value(), 0);
    QTest::keyClick(&chart, Qt::Key_End);
    QVERIFY(view.contains(chart.barRect(2607)));
    QCOMPARE(chart.horizontalScrollBar()->value(), chart.horizontalScrollBar()->maximum());
    chart.setCurrentBar(1300);
    QVERIFY(view.contains(chart.barRect(1300)));
    // Left at the view's edge scrolls by a week, no more.
    const int before = chart.horizontalScrollBar()->value();
    // Presses that only move within the view leave the scroll bar alone; the loop ends at the
    // first one that moves it, so the difference checked next is that of a single step.
    while (chart.horizontalScrollBar()->value() == before)
        QTest::keyClick(&chart, Qt::Key_Left);
    QCOMPARE(chart.horizontalScrollBar()->value(), before - ChartLayout::MinColumnWidth);
    QVERIFY(view.contains(chart.barRect(chart.currentBar())));
}

void TestProgressChart::clickChoosesTheWeek()
{
    ProgressChart chart;
    chart.resize(600, 400);
    chart.setBars(weeks(12));
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Made after the bars are set and the chart is shown, so that it counts the click's signal
    // alone.
    QSignalSpy moved(&chart, &ProgressChart::currentBarChanged);
    // barRect is in the viewport's coordinates, so the click goes to the viewport. Bar 4 is not
    // the current one, which is bar 11 after setBars, so the click is a real change.
    QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, chart.barRect(4).center());
    QCOMPARE(chart.currentBar(), 4);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.at(0).at(0).toInt(), 4);
    // The top left pixel belongs to the bar: its edge counts as a hit, not just its middle.
    QCOMPARE(chart.barAt(chart.barRect(7).topLeft()), 7);
}

void TestProgressChart::drawsFromThePalette_data()
{
    QTest::addColumn<QPalette>("colours");
    QTest::addColumn<QColor>("health");
    QTest::addColumn<QColor>("exercise");
    // The gap's shade lies a tenth of the way from the base to the text colour: 255 - 25.5 gives
    // 230 in the light row, and 30 + 20.8 gives 51, or 0x33, in the dark one.
    QTest::addColumn<QColor>("gap");
    QTest::newRow("light") << palette(Qt::white, Qt::black) << QColor(0x2e, 0x7d, 0x32) << QColor(0x15, 0x65, 0xc0)
                           << QColor(230, 230, 230);
    QTest::newRow("dark") << palette(QColor(0x1e, 0x1e, 0x1e), QColor(0xee, 0xee, 0xee)) << QColor(0x81, 0xc7, 0x84)
                          << QColor(0x64, 0xb5, 0xf6) << QColor(0x33, 0x33, 0x33);
}

void TestProgressChart::drawsFromThePalette()
{
    QFETCH(QPalette, colours);
    QFETCH(QColor, health);
    QFETCH(QColor, exercise);
    QFETCH(QColor, gap);
    ProgressChart chart;
    chart.setPalette(colours);
    chart.resize(600, 400);
    QList<Bar> bars{week(0), week(1), week(3)}; // no Calculate in week 2
    chart.setBars(bars);
    // Moves the current week away from the places sampled below, bar 1 and column 2; setBars would
    // leave it on the last bar, in column 3 next to the gap.
    chart.setCurrentBar(0);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const ChartLayout &layout = chart.chartLayout();
    // The layout counts x from the start of its columns, the viewport from its own left edge. The
    // plot's left edge is the whole difference only while the chart is not scrolled.
    const int offset = layout.plot().left();
    const ChartLayout::BarParts parts = layout.barParts(1);
    QCOMPARE(pixel(chart, parts.health.translated(offset, 0).center()), health);
    QCOMPARE(pixel(chart, parts.exercise.translated(offset, 0).center()), exercise);
    // Column 2 is the missed week, though bar 2 is week 3. Two pixels above zero keeps clear of
    // the zero line itself.
    QCOMPARE(pixel(chart, QPoint(layout.columnRect(2).center().x() + offset, layout.scoreScale().y(0) - 2)), gap);
    QCOMPARE(pixel(chart, QPoint(chart.viewport()->width() - 2, 1)), colours.color(QPalette::Base));
    // The sheets' colours stand out from the base as lines and shapes must, by 3 to 1 at least.
    const auto luminance = [](QColor c) {
        // Undoes the sRGB curve, which is a straight line near black and a power above it; the
        // weights below add up to 1, so black gives 0 and white 1.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double base = luminance(colours.color(QPalette::Base));
    for (const QColor &shade : {health, exercise}) {
        const double l = luminance(shade);
        // The lighter of the two goes on top, so one formula serves both palettes. The light row's
        // green has a luminance of about 0.155, and 1.05 / 0.205 is about 5.1.
        QVERIFY((std::max(l, base) + 0.05) / (std::min(l, base) + 0.05) >= 3.0);
    }
}

void TestProgressChart::legendNamesWhatIsDrawn()
{
    ProgressChart chart;
    QVERIFY(chart.legendTexts().isEmpty());
    // Three weeks in a row, all with marks, so neither of the two extra entries may appear.
    chart.setBars(weeks(3));
    const QStringList always{"Healthy Food", "Exercises", "Indulgences", "Week score", "Average of 4 weeks",
                             "Running total"};
    QCOMPARE(chart.legendTexts(), always);
    // A holiday, and a week whose marks are not known.
    chart.setBars({week(0), week(3, std::nullopt)});
    // Weeks 1 and 2 are missing between the two bars, which brings the first extra entry, and week
    // 3 has no marks, which brings the second. The order counts too.
    QCOMPARE(chart.legendTexts(), (always + QStringList{"No Calculate", "Score only, marks not known"}));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Set before the tests run, so that default-made QLocale objects do not follow the machine's
    // settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TestProgressChart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ProgressChart.moc"
