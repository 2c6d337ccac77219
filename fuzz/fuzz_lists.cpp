// Arbitrary file bytes as the files other than sheets hold them: an item list or "tot.cfg" as the
// text an editor gets, sorted item lists, and the running total written into the first line.

#include "model/ItemList.h"
#include "model/NumberText.h"
#include "storage/TextEncoding.h"
#include "model/TextLines.h"

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void fuzzEditorText(const QString &fileText)
{
    // An editor holds the same lines as the file, and reading its text again changes nothing.
    const QString editor = editorText(fileText);
    check(splitLines(editor) == splitLines(fileText));
    check(editorText(editor) == editor);
}

void fuzzSorting(const QStringList &lines)
{
    static const QCollator collator = itemCollator();
    const QStringList sorted = sortItemLines(lines, collator);
    // Every line kept, none changed, in order: empty lines first, then by the collation.
    QStringList a = lines;
    QStringList b = sorted;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    check(a == b);
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        const QString &before = sorted.at(i - 1);
        const QString &after = sorted.at(i);
        check(after.isEmpty() ? before.isEmpty() : before.isEmpty() || collator.compare(before, after) <= 0);
    }
    check(splitLines(listFileText(sorted)) == sorted);
}

void fuzzRunningTotal(const QString &editor)
{
    // The total replaces the first line; every other character stays where it was.
    const qsizetype firstEnd = editor.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    const QString rest = firstEnd < 0 ? QString() : editor.mid(firstEnd);
    for (const qint32 total : {qint32(0), qint32(-150), qint32(2147483647)}) {
        const QString written = replaceFirstLine(editor, NumberText::write(total));
        check(written == NumberText::write(total) + rest);
        check(NumberText::tryRead(splitLines(written).value(0)) == total);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = TextEncoding::decode(bytes).text;
    fuzzEditorText(text);
    fuzzSorting(splitLines(text));
    fuzzRunningTotal(editorText(text));
    return 0;
}
