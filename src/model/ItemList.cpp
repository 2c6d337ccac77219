#include "ItemList.h"

#include <QLocale>

#include <algorithm>
#include <vector>

QCollator itemCollator()
{
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

namespace {

bool isAscii(const QString &line)
{
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

char16_t asciiLower(char16_t u)
{
    return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
}

// Two all-ASCII lines compared without regard to case, folded as they are read.
bool asciiLess(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = asciiLower(a.at(i).unicode()), y = asciiLower(b.at(i).unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// The C locale compares code units without regard to case, and its sort keys would not ignore
// case. Two all-ASCII lines, as most are, are compared by folding their letters as they are read;
// any other pair goes to the collator.
QStringList sortInCLocale(const QStringList &lines, const QCollator &collator)
{
    struct Entry
    {
        QString line;
        bool ascii;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(lines.size()));
    for (const QString &line : lines)
        entries.push_back({line, isAscii(line)});
    std::stable_sort(entries.begin(), entries.end(), [&collator](const Entry &a, const Entry &b) {
        if (a.line.isEmpty() || b.line.isEmpty())
            return a.line.isEmpty() && !b.line.isEmpty();
        if (a.ascii && b.ascii)
            return asciiLess(a.line, b.line);
        return collator.compare(a.line, b.line) < 0;
    });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const Entry &entry : entries)
        sorted.append(entry.line);
    return sorted;
}

} // namespace

QStringList sortItemLines(const QStringList &lines, const QCollator &collator)
{
    // Stable, so names that differ only in case keep the order the user gave them.
    if (collator.locale().language() == QLocale::C)
        return sortInCLocale(lines, collator);
    // Each line's sort key is made once; comparing keys is far cheaper than collating the lines
    // again at every comparison.
    struct Keyed
    {
        QString line;
        QCollatorSortKey key;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(lines.size()));
    for (const QString &line : lines)
        keyed.push_back({line, collator.sortKey(line)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.line.isEmpty() || b.line.isEmpty())
            return a.line.isEmpty() && !b.line.isEmpty();
        return a.key.compare(b.key) < 0;
    });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const Keyed &entry : keyed)
        sorted.append(entry.line);
    return sorted;
}
