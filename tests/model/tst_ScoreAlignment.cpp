/*
 * Checks how a list of totals is matched to a list of week scores when either may have entries the
 * other lacks. match() gives pairs of positions, total first and score second, rising on both
 * sides; what has no equal partner in order is left out. One table covers the small cases and
 * ties, the other the limit on the search.
 */
#include "model/ScoreAlignment.h"

#include <QTest>

using Numbers = QList<std::optional<qint32>>;
using Pairs = QList<std::pair<int, int>>;

// The aliases are needed here as well: the comma in std::pair<int, int> would split the macro's
// argument.
Q_DECLARE_METATYPE(Numbers)
Q_DECLARE_METATYPE(Pairs)

class TestScoreAlignment : public QObject
{
    Q_OBJECT

private slots:
    void pairsTotalsWithTheirWeeks_data();
    void pairsTotalsWithTheirWeeks();
    void boundedSearch_data();
    void boundedSearch();
};

namespace {

// A stretch of totals or weeks: count copies of one number, then the rest.
Numbers repeated(int count, qint32 value, const Numbers &rest)
{
    // Round brackets make count copies of the value; braces would make a list of the two numbers.
    return Numbers(count, value) + rest;
}

// Each number must be set. The scores use the optional type just to share a column type with the
// totals.
QList<qint32> scoresOf(const Numbers &numbers)
{
    QList<qint32> scores;
    for (const std::optional<qint32> &number : numbers)
        scores.append(*number);
    return scores;
}

} // namespace

void TestScoreAlignment::pairsTotalsWithTheirWeeks_data()
{
    QTest::addColumn<Numbers>("totals");
    QTest::addColumn<Numbers>("scores");
    QTest::addColumn<Pairs>("pairs");
    QTest::newRow("the same") << Numbers{10, 20, 30} << Numbers{10, 20, 30} << Pairs{{0, 0}, {1, 1}, {2, 2}};
    QTest::newRow("undated before") << Numbers{90, 10, 20} << Numbers{10, 20} << Pairs{{1, 0}, {2, 1}};
    QTest::newRow("one taken out") << Numbers{10, 30} << Numbers{10, 20, 30} << Pairs{{0, 0}, {1, 2}};
    QTest::newRow("one without a week") << Numbers{10, 20, 90, 30} << Numbers{10, 20, 30}
                                        << Pairs{{0, 0}, {1, 1}, {3, 2}};
    // The 90 and the 35 stay unpaired, and the pairs go on behind them at the same position.
    QTest::newRow("two apart") << Numbers{10, 90, 20, 30, 40} << Numbers{10, 20, 35, 30, 40}
                               << Pairs{{0, 0}, {2, 1}, {3, 3}, {4, 4}};
    // Of several equal choices the latest wins, so the first 50 is the one left over.
    QTest::newRow("equal scores: the later totals") << Numbers{50, 50, 50} << Numbers{50, 50} << Pairs{{1, 0}, {2, 1}};
    QTest::newRow("equal scores: the later week") << Numbers{50} << Numbers{50, 50} << Pairs{{0, 1}};
    // A total that is not a number does not pass for 0.
    QTest::newRow("not a number") << Numbers{std::nullopt, 10} << Numbers{0, 10} << Pairs{{1, 1}};
    QTest::newRow("nothing alike") << Numbers{10, 20} << Numbers{30, 40} << Pairs{};
    QTest::newRow("no totals") << Numbers{} << Numbers{10} << Pairs{};
    QTest::newRow("no weeks") << Numbers{10} << Numbers{} << Pairs{};
}

void TestScoreAlignment::pairsTotalsWithTheirWeeks()
{
    QFETCH(Numbers, totals);
    QFETCH(Numbers, scores);
    QFETCH(Pairs, pairs);
    QCOMPARE(ScoreAlignment::match(totals, scoresOf(scores)), pairs);
}

// The search gives up past its bound on what is left unpaired, keeping the common end.
void TestScoreAlignment::boundedSearch_data()
{
    QTest::addColumn<int>("apart");
    QTest::addColumn<Pairs>("pairs");
    QTest::newRow("within") << 400 << Pairs{{0, 0}, {401, 401}};
    // Beyond the bound even the equal 7s at the start go unpaired, while the 9s at position 601
    // still match.
    QTest::newRow("past it") << 600 << Pairs{{601, 601}};
}

void TestScoreAlignment::boundedSearch()
{
    QFETCH(int, apart);
    QFETCH(Pairs, pairs);
    // A first pair, then `apart` totals and as many weeks that differ, then a last pair.
    const Numbers totals = Numbers{7} + repeated(apart, 1, {9});
    const Numbers scores = Numbers{7} + repeated(apart, 2, {9});
    QCOMPARE(ScoreAlignment::match(totals, scoresOf(scores)), pairs);
}

QTEST_GUILESS_MAIN(TestScoreAlignment)
#include "tst_ScoreAlignment.moc"
