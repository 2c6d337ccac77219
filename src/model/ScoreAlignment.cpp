#include "ScoreAlignment.h"

#include <algorithm>
#include <vector>

namespace ScoreAlignment {

namespace {

// Myers' difference search, run from the ends of the lists so that the pairs found first, and
// kept where equal scores leave a choice, are the latest. x counts entries and y weeks from the
// end; diagonal k holds the points with x - y = k.
class Search
{
public:
    Search(const QList<std::optional<qint32>> &entries, const QList<qint32> &scores)
        : m_entries(entries)
        , m_scores(scores)
        , m_n(int(entries.size()))
        , m_m(int(scores.size()))
    {
    }

    QList<std::pair<int, int>> run();

private:
    bool same(int x, int y) const
    {
        const std::optional<qint32> &entry = m_entries.at(m_n - 1 - x);
        return entry && *entry == m_scores.at(m_m - 1 - y);
    }
    int slide(int x, int y) const
    {
        while (x < m_n && y < m_m && same(x, y))
            ++x, ++y;
        return x;
    }
    // The furthest x on diagonal k after step d, -1 where no path reaches it.
    int reach(int d, int k) const { return k < -d || k > d ? -1 : m_trace[size_t(d)][size_t(k + d)]; }
    // Where step d starts on diagonal k: from the diagonal above (one more week left unpaired) or
    // the one below (one more entry), whichever reaches further; -1 when neither can.
    int start(int d, int k, bool &fromAbove) const;
    void pair(int x, int y, int length, QList<std::pair<int, int>> &pairs) const;
    QList<std::pair<int, int>> pathTo(int d, int x) const;
    QList<std::pair<int, int>> commonEnd() const;

    const QList<std::optional<qint32>> &m_entries;
    const QList<qint32> &m_scores;
    const int m_n;
    const int m_m;
    std::vector<std::vector<int>> m_trace;
};

int Search::start(int d, int k, bool &fromAbove) const
{
    int above = reach(d - 1, k + 1);
    if (above >= 0 && above - k > m_m)
        above = -1;
    int below = reach(d - 1, k - 1);
    if (below >= 0)
        ++below;
    if (below > m_n)
        below = -1;
    fromAbove = above >= below;
    return std::max(above, below);
}

QList<std::pair<int, int>> Search::run()
{
    // The usual case, all the weeks' scores at the end of the totals, costs one pass.
    const int common = slide(0, 0);
    if (common == m_m || common == m_n)
        return commonEnd();
    for (int d = 0; d <= MaxDifferences; ++d) {
        std::vector<int> &row = m_trace.emplace_back(size_t(2 * d + 1), -1);
        for (int k = -d; k <= d; k += 2) {
            bool fromAbove = false;
            const int x0 = d == 0 ? 0 : start(d, k, fromAbove);
            if (x0 < 0)
                continue;
            const int x = slide(x0, x0 - k);
            row[size_t(k + d)] = x;
            if (x >= m_n && x - k >= m_m)
                return pathTo(d, x);
        }
    }
    return commonEnd();
}

// Pairs for the run of length equal steps from (x, y), counted from the ends, in list order.
void Search::pair(int x, int y, int length, QList<std::pair<int, int>> &pairs) const
{
    for (int i = 0; i < length; ++i)
        pairs.append({m_n - 1 - (x + i), m_m - 1 - (y + i)});
}

// Walks the search back from the ends' meeting at step d, collecting the equal runs on the way.
QList<std::pair<int, int>> Search::pathTo(int d, int x) const
{
    QList<std::pair<int, int>> pairs;
    int k = m_n - m_m;
    for (; d > 0; --d) {
        bool fromAbove = false;
        const int x0 = start(d, k, fromAbove);
        pair(x0, x0 - k, x - x0, pairs);
        k += fromAbove ? 1 : -1;
        x = fromAbove ? x0 : x0 - 1;
    }
    pair(0, 0, x, pairs);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

QList<std::pair<int, int>> Search::commonEnd() const
{
    QList<std::pair<int, int>> pairs;
    pair(0, 0, slide(0, 0), pairs);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

} // namespace

QList<std::pair<int, int>> match(const QList<std::optional<qint32>> &entries, const QList<qint32> &scores)
{
    return Search(entries, scores).run();
}

} // namespace ScoreAlignment
