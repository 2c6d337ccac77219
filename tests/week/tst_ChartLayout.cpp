// Where the chart of the weeks draws what: the weeks' columns on the time axis, with the weeks
// without a Calculate left as gaps; the stacked parts of a bar; the axes' labels.

#include "week/ChartLayout.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

using Bar = ChartLayout::Bar;
using Sheet = WeekBook::Sheet;

Q_DECLARE_METATYPE(QList<Bar>)

namespace {

Bar dated(QDate monday, std::optional<std::array<qint32, 3>> points = std::array<qint32, 3>{60, -20, 50})
{
    Bar bar;
    bar.monday = monday;
    bar.points = points;
    bar.score = points ? (*points)[0] + (*points)[1] + (*points)[2] : 120;
    bar.average = bar.score;
    return bar;
}

Bar undated(qint32 score)
{
    Bar bar;
    bar.dated = false;
    bar.score = score;
    bar.average = score;
    return bar;
}

// Mondays, n weeks after the first of a year of weeks.
QDate weeksAfter(int n)
{
    return QDate(2026, 1, 5).addDays(7 * n);
}

ChartLayout placed(const QList<Bar> &bars, QSize size, QDate from = QDate(), QDate to = QDate())
{
    ChartLayout layout(bars, from, to);
    layout.place(size, QFontMetrics(QApplication::font()), {});
    return layout;
}

} // namespace

class TestChartLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void weeksStandOnATimeAxis_data();
    void weeksStandOnATimeAxis();
    void aHolidayShowsAsAGap();
    void barIsSplitIntoItsSheets();
    void scaleReadsInRoundNumbers_data();
    void scaleReadsInRoundNumbers();
    void eachPanelHasItsZero();
    void monthsAreLabelledAtEveryStep();
    void weeksAreLabelledWhenThereIsRoom();
    void onlyTheColumnsInViewAreDrawn();
};

void TestChartLayout::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TestChartLayout::weeksStandOnATimeAxis_data()
{
    QTest::addColumn<QList<Bar>>("bars");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<int>("columnCount");
    QTest::newRow("one a week") << QList{dated(weeksAfter(0)), dated(weeksAfter(1)), dated(weeksAfter(2))} << QDate()
                                << QList<int>{0, 1, 2} << 3;
    // Five weeks and seven weeks of the same three Calculates take five and seven columns.
    QTest::newRow("five weeks") << QList{dated(weeksAfter(0)), dated(weeksAfter(2)), dated(weeksAfter(4))} << QDate()
                                << QList<int>{0, 2, 4} << 5;
    QTest::newRow("seven weeks") << QList{dated(weeksAfter(0)), dated(weeksAfter(3)), dated(weeksAfter(6))} << QDate()
                                 << QList<int>{0, 3, 6} << 7;
    // The range's first weeks had no Calculate: they are gaps too.
    QTest::newRow("from the range's start") << QList{dated(weeksAfter(3))} << weeksAfter(0) << QList<int>{3} << 4;
    // Weeks from before the archive first, then an empty column, then the time axis.
    QTest::newRow("undated first") << QList{undated(450), undated(90), dated(weeksAfter(0)), dated(weeksAfter(1))}
                                   << QDate() << QList<int>{0, 1, 3, 4} << 5;
    QTest::newRow("two Calculates in one week")
        << QList{dated(weeksAfter(0)), dated(weeksAfter(0)), dated(weeksAfter(1))} << QDate() << QList<int>{0, 0, 1}
        << 2;
}

void TestChartLayout::weeksStandOnATimeAxis()
{
    QFETCH(QList<Bar>, bars);
    QFETCH(QDate, from);
    QFETCH(QList<int>, columns);
    QFETCH(int, columnCount);
    const ChartLayout layout = placed(bars, QSize(800, 400), from, from.isValid() ? bars.last().monday : QDate());
    QList<int> found;
    for (int bar = 0; bar < layout.barCount(); ++bar)
        found << layout.column(bar);
    QCOMPARE(found, columns);
    QCOMPARE(layout.columnCount(), columnCount);
    // Bars never overlap, those sharing a week included.
    for (int bar = 1; bar < layout.barCount(); ++bar)
        QVERIFY(layout.barRect(bar - 1).right() < layout.barRect(bar).left());
}

void TestChartLayout::aHolidayShowsAsAGap()
{
    const ChartLayout layout = placed({dated(weeksAfter(0)), dated(weeksAfter(1)), dated(weeksAfter(4))}, QSize(800, 400));
    QList<bool> gaps;
    for (int column = 0; column < layout.columnCount(); ++column)
        gaps << layout.isGap(column);
    QCOMPARE(gaps, (QList<bool>{false, false, true, true, false}));
    QVERIFY(layout.hasGaps());
    QCOMPARE(layout.mondayOf(2), QDate(2026, 1, 19));
    // The empty column between undated weeks and the time axis is no missed week.
    const ChartLayout undatedFirst = placed({undated(30), dated(weeksAfter(0))}, QSize(800, 400));
    QVERIFY(!undatedFirst.isGap(1));
    QVERIFY(!undatedFirst.hasGaps());
}

// Healthy food from zero up, the exercises on top of it, the indulgences from zero down, and the
// score's mark where the three add up to.
void TestChartLayout::barIsSplitIntoItsSheets()
{
    const ChartLayout layout = placed({dated(weeksAfter(0), std::array<qint32, 3>{600, -400, 1000}),
                                       dated(weeksAfter(1), std::nullopt)},
                                      QSize(800, 400));
    const ChartLayout::Scale &s = layout.scoreScale();
    const ChartLayout::BarParts parts = layout.barParts(0);
    QCOMPARE(parts.health.bottom(), s.y(0) - 1);
    QCOMPARE(parts.health.top(), s.y(600));
    QCOMPARE(parts.exercise.bottom(), parts.health.top() - 1);
    QCOMPARE(parts.exercise.top(), s.y(1600));
    QCOMPARE(parts.indulgence.top(), s.y(0) + 1);
    QCOMPARE(parts.indulgence.bottom(), s.y(-400));
    QCOMPARE(parts.scoreY, s.y(1200));
    QVERIFY(parts.scoreOnly.isEmpty());
    QCOMPARE(parts.health.left(), parts.indulgence.left());
    QCOMPARE(parts.health.width(), parts.exercise.width());
    // Marks not known: the score alone, from zero up.
    const ChartLayout::BarParts scoreOnly = layout.barParts(1);
    QVERIFY(scoreOnly.health.isEmpty() && scoreOnly.exercise.isEmpty() && scoreOnly.indulgence.isEmpty());
    QCOMPARE(scoreOnly.scoreOnly.top(), s.y(120));
    QCOMPARE(scoreOnly.scoreOnly.bottom(), s.y(0) - 1);
    QVERIFY(layout.hasScoresOnly());
}

void TestChartLayout::scaleReadsInRoundNumbers_data()
{
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("high");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("labels");
    // Plain numbers, no padding; the zero always among them.
    QTest::newRow("a busy week") << qint64(-740) << qint64(2020) << 6
                                 << QStringList{"-1000", "-500", "0", "500", "1000", "1500", "2000", "2500"};
    QTest::newRow("a short panel") << qint64(-740) << qint64(2020) << 3
                                   << QStringList{"-1000", "0", "1000", "2000", "3000"};
    QTest::newRow("indulgences only") << qint64(-60) << qint64(0) << 6
                                      << QStringList{"-60", "-50", "-40", "-30", "-20", "-10", "0"};
    QTest::newRow("fifty years' total") << qint64(0) << qint64(5522060) << 3
                                        << QStringList{"0", "2000000", "4000000", "6000000"};
    QTest::newRow("nothing yet") << qint64(0) << qint64(0) << 4 << QStringList{"0", "1"};
}

void TestChartLayout::scaleReadsInRoundNumbers()
{
    QFETCH(qint64, low);
    QFETCH(qint64, high);
    QFETCH(int, steps);
    QFETCH(QStringList, labels);
    const ChartLayout::Scale scale = ChartLayout::Scale::spanning(low, high, 0, 100, steps);
    QCOMPARE(scale.labels(), labels);
    QCOMPARE(scale.y(double(scale.low)), 100);
    QCOMPARE(scale.y(double(scale.high)), 0);
}

// Each panel has its zero: the points a week below, the running total in a panel of its own above.
void TestChartLayout::eachPanelHasItsZero()
{
    Bar week = dated(weeksAfter(0), std::array<qint32, 3>{1200, -740, 820});
    week.runningTotal = 86400;
    const ChartLayout layout = placed({week}, QSize(800, 400));
    QCOMPARE(layout.scoreScale().ticks().first(), -1000);
    QVERIFY(layout.scoreScale().ticks().contains(0));
    QCOMPARE(layout.totalScale().ticks().first(), 0);
    QVERIFY(layout.totalScale().high >= 86400);
    QVERIFY(layout.totalScale().bottom < layout.scoreScale().top);
}

// A year of weeks gives every month its label, January with its year, at the first of the month.
void TestChartLayout::monthsAreLabelledAtEveryStep()
{
    QList<Bar> year;
    for (int week = 0; week < 52; ++week)
        year << dated(QDate(2026, 3, 2).addDays(7 * week));
    const ChartLayout layout = placed(year, QSize(900, 400));
    const QList<ChartLayout::TimeLabel> labels = layout.timeLabels(0, layout.columnCount() - 1);
    QStringList texts;
    for (const ChartLayout::TimeLabel &label : labels)
        texts << label.text;
    QCOMPARE(texts, (QStringList{"Apr", "May", "Jun", "Jul", "Aug", "Sept", "Oct", "Nov", "Dec", "2027", "Feb"}));
    const int width = layout.columnWidth();
    for (qsizetype i = 1; i < labels.size(); ++i) {
        const int step = labels.at(i).x - labels.at(i - 1).x;
        QVERIFY2(step >= 28 * width / 7 - 1 && step <= 31 * width / 7 + 1, qPrintable(QString::number(step)));
    }
}

void TestChartLayout::weeksAreLabelledWhenThereIsRoom()
{
    QList<Bar> weeks;
    for (int week = 0; week < 6; ++week)
        weeks << dated(QDate(2026, 11, 30).addDays(7 * week));
    const ChartLayout layout = placed(weeks, QSize(900, 400));
    QCOMPARE(layout.columnWidth(), ChartLayout::MaxColumnWidth);
    QCOMPARE(layout.timeLabels(0, 5),
             (QList<ChartLayout::TimeLabel>{{40, "30 Nov"}, {120, "7 Dec"}, {200, "14 Dec"}, {280, "21 Dec"},
                                            {360, "28 Dec"}, {440, "4 Jan"}}));
}

// Fifty years are more than a view: a frame asks for the bars of its columns only, and the one
// beyond each end that its lines come from.
void TestChartLayout::onlyTheColumnsInViewAreDrawn()
{
    QList<Bar> fifty;
    for (int week = 0; week < 2608; ++week)
        fifty << dated(weeksAfter(week));
    fifty.removeAt(1001); // a week without a Calculate
    const ChartLayout layout = placed(fifty, QSize(900, 400));
    QCOMPARE(layout.columnWidth(), ChartLayout::MinColumnWidth);
    QVERIFY(layout.contentWidth() > 900);
    const QList<int> shown = layout.barsIn(1000, 1003);
    QCOMPARE(shown, (QList<int>{999, 1000, 1001, 1002, 1003}));
    QCOMPARE(layout.column(shown.first()), 999);
    QCOMPARE(layout.column(shown.last()), 1004);
    QCOMPARE(layout.barAt(1001 * ChartLayout::MinColumnWidth + 1), -1);
    QCOMPARE(layout.barAt(1002 * ChartLayout::MinColumnWidth + 1), 1001);
}

QTEST_MAIN(TestChartLayout)
#include "tst_ChartLayout.moc"
