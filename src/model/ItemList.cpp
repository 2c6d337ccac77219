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

// The line in lower case when it is all ASCII, else an empty text.
QString asciiLower(const QString &line)
{
    QString lower(line.size(), Qt::Uninitialized);
    QChar *out = lower.data();
    for (QChar c : line) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return QString();
        *out++ = QChar(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
    }
    return lower;
}

// The C locale compares code units without regard to case, and its sort keys would not ignore
// case. An all-ASCII line, as most are, is compared by its lower-case copy, made once; any other
// pair goes to the collator.
QStringList sortInCLocale(const QStringList &lines, const QCollator &collator)
{
    struct Folded
    {
        QString line;
        QString lower; // empty unless the line is all ASCII
    };
    std::vector<Folded> folded;
    folded.reserve(size_t(lines.size()));
    for (const QString &line : lines)
        folded.push_back({line, asciiLower(line)});
    std::stable_sort(folded.begin(), folded.end(), [&collator](const Folded &a, const Folded &b) {
        if (a.line.isEmpty() || b.line.isEmpty())
            return a.line.isEmpty() && !b.line.isEmpty();
        if (!a.lower.isEmpty() && !b.lower.isEmpty())
            return a.lower < b.lower;
        return collator.compare(a.line, b.line) < 0;
    });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const Folded &entry : folded)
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

QString sortedEditorText(const QStringList &sortedLines)
{
    // The same form as a list file: every line followed by a line break.
    return listFileText(sortedLines);
}
