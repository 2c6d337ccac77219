#include "ItemList.h"

#include "model/TextLines.h"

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

// Empty lines lead whatever the collation makes of them: they keep the corner cell empty.
template<typename Less>
auto emptyFirst(Less less)
{
    return [less](const QString &a, const QString &b) {
        if (a.isEmpty() || b.isEmpty())
            return a.isEmpty() && !b.isEmpty();
        return less(a, b);
    };
}

} // namespace

QStringList sortItemLines(const QStringList &lines, const QCollator &collator)
{
    // Stable, so names that differ only in case keep the order the user gave them.
    if (collator.locale().language() == QLocale::C) {
        // The C locale compares code units; its sort keys would not ignore case as it does.
        QStringList sorted = lines;
        std::stable_sort(sorted.begin(), sorted.end(),
                         emptyFirst([&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; }));
        return sorted;
    }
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

QString sortedEditorText(const QStringList &sortedLines)
{
    // The same form as a list file: every line followed by a line break.
    return listFileText(sortedLines);
}
