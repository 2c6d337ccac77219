#pragma once

#include <QAccessible>

// A text interface whose boundary queries (a character, word, sentence, line or paragraph at,
// before or after an offset) always return. Qt 6.4.2's QAccessibleTextInterface::textAtOffset
// loops forever when a word or sentence is asked for at the end of the text (its QTextBoundaryFinder
// answers -1 there, which the loop's test against the length never leaves), and a screen reader
// asks just that while reading by word; every text the program exposes answers through this one
// instead. Qt's textAfterOffset already stops at -1 ("the boundary might not exist"); this class
// can go once textAtOffset does too: tst_BoundedTextInterface's boundary table, run against Qt's
// own implementation, then returns. No Qt bug report for it could be found.
//
// At or past the end of the text the answer is an empty range at the end, as it is when nothing
// comes after the offset; when nothing comes before it, an empty range at the start. Two exceptions keep a caret standing at the end useful: the line
// (or paragraph) at the end is the last line, and the whole text has no boundary to stop at.
// An offset of -1 means the end of the text and -2 the caret, as everywhere in the interface.
class BoundedTextInterface : public QAccessibleTextInterface
{
public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    // The program's texts carry no attributes: the whole text is one run. Readers join runs to
    // find what to say; a run that ended at its own offset cost them the last character of a
    // line (the speed box's "10" was read as "1").
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // The start of every piece of the text for one boundary type, in order, then its length: the
    // pieces lie between neighbours. Exposed so that tests can check the pieces of a known text.
    static QList<int> boundaries(const QString &text, QAccessible::TextBoundaryType boundaryType);

private:
    enum class Where { Before, At, After };
    QString piece(Where where, int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                  int *endOffset) const;
};
