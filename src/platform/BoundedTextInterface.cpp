#include "BoundedTextInterface.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Lines end after their line feed, as Qt's own line queries count them.
QList<int> lineStarts(const QString &text)
{
    QList<int> starts{0};
    for (qsizetype i = text.indexOf(QLatin1Char('\n')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('\n'), i + 1))
        starts << int(i + 1);
    return starts;
}

// Words and sentences start and end where the finder says an item does, so a run of spaces is
// a piece of its own; every grapheme boundary starts a character.
QList<int> itemStarts(const QString &text, QTextBoundaryFinder::BoundaryType type)
{
    QList<int> starts{0};
    QTextBoundaryFinder finder(type, text);
    constexpr auto itemEdge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
    // Each step moves forward, and the finder reports -1 past its last boundary: the loop ends.
    for (qsizetype at = finder.toNextBoundary(); at > starts.last() && at < text.size(); at = finder.toNextBoundary())
        if (type == QTextBoundaryFinder::Grapheme || (finder.boundaryReasons() & itemEdge))
            starts << int(at);
    return starts;
}

} // namespace

QList<int> BoundedTextInterface::boundaries(const QString &text, QAccessible::TextBoundaryType boundaryType)
{
    QList<int> starts;
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        starts = itemStarts(text, QTextBoundaryFinder::Grapheme);
        break;
    case QAccessible::WordBoundary:
        starts = itemStarts(text, QTextBoundaryFinder::Word);
        break;
    case QAccessible::SentenceBoundary:
        starts = itemStarts(text, QTextBoundaryFinder::Sentence);
        break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        starts = lineStarts(text);
        break;
    case QAccessible::NoBoundary:
        starts = {0};
        break;
    }
    if (text.isEmpty())
        return {0};
    starts << int(text.size());
    return starts;
}

QString BoundedTextInterface::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int *startOffset, int *endOffset) const
{
    return piece(Where::Before, offset, boundaryType, startOffset, endOffset);
}

QString BoundedTextInterface::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int *startOffset, int *endOffset) const
{
    return piece(Where::After, offset, boundaryType, startOffset, endOffset);
}

QString BoundedTextInterface::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int *startOffset, int *endOffset) const
{
    return piece(Where::At, offset, boundaryType, startOffset, endOffset);
}

QString BoundedTextInterface::attributes(int offset, int *startOffset, int *endOffset) const
{
    const int length = characterCount();
    const bool inside = offset >= 0 && offset < length;
    *startOffset = inside ? 0 : qBound(0, offset, length);
    *endOffset = inside ? length : *startOffset;
    return QString();
}

QString BoundedTextInterface::piece(Where where, int offset, QAccessible::TextBoundaryType boundaryType,
                                    int *startOffset, int *endOffset) const
{
    const QString all = text(0, characterCount());
    const int length = int(all.size());
    if (offset == -2)
        offset = cursorPosition();
    else if (offset == -1)
        offset = length;
    // Nothing to answer: an empty range at the start of the text before it, at the end after it.
    *startOffset = *endOffset = offset < 0 || where == Where::Before ? 0 : length;
    if (offset < 0 || offset > length)
        return QString();

    const QList<int> starts = boundaries(all, boundaryType);
    // The piece holding the offset: the last start at or before it. At the end of the text that
    // is the end itself, an empty piece, unless the last line (or the whole text) reaches it.
    auto next = std::upper_bound(starts.cbegin(), starts.cend(), offset);
    qsizetype current = (next - starts.cbegin()) - 1;
    const bool lineLike = boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary
        || boundaryType == QAccessible::NoBoundary;
    const bool endsInLineFeed = length > 0 && all.at(length - 1) == QLatin1Char('\n');
    if (offset == length && length > 0 && lineLike && !(endsInLineFeed && boundaryType != QAccessible::NoBoundary))
        current = starts.size() - 2;

    const qsizetype first = where == Where::Before ? current - 1 : where == Where::After ? current + 1 : current;
    if (first < 0 || first + 1 >= starts.size())
        return QString();
    *startOffset = starts.at(first);
    *endOffset = starts.at(first + 1);
    return all.mid(*startOffset, *endOffset - *startOffset);
}
