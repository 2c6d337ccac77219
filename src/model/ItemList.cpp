#include "ItemList.h"

#include "model/TextLines.h"

#include <QLocale>

#include <algorithm>

QCollator itemCollator()
{
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QStringList sortItemLines(const QStringList &lines, const QCollator &collator)
{
    QStringList sorted = lines;
    // Stable, so names that differ only in case keep the order the user gave them.
    std::stable_sort(sorted.begin(), sorted.end(), [&collator](const QString &a, const QString &b) {
        // Empty lines lead whatever the collation makes of them: they keep the corner cell empty.
        if (a.isEmpty() || b.isEmpty())
            return a.isEmpty() && !b.isEmpty();
        return collator.compare(a, b) < 0;
    });
    return sorted;
}

QString sortedEditorText(const QStringList &sortedLines)
{
    // The same form as a list file: every line followed by a line break.
    return listFileText(sortedLines);
}
