#pragma once

#include <QList>

#include <optional>
#include <utility>

// Which weekly totals hold which kept weeks' scores. Both lists are oldest first, so a total and
// its week are found in the same order on both sides: the longest such pairing of entries that
// read as their week's score (a longest common subsequence) tells the two apart from totals added
// or taken out by hand, or left by a week that never reached the archive.
namespace ScoreAlignment {

// Beyond this many entries and weeks left unpaired the search stops: its cost grows with them.
constexpr int MaxDifferences = 1000;

// The pairs (entry, week), ascending: the entry's number is the week's score. Where equal scores
// leave a choice, later entries go with later weeks. Past MaxDifferences, only the entries and
// weeks after the last difference are paired.
QList<std::pair<int, int>> match(const QList<std::optional<qint32>> &entries, const QList<qint32> &scores);

} // namespace ScoreAlignment
