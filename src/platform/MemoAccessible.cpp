#include "MemoAccessible.h"

#include "AccessibleFactory.h"
#include "ScreenPixels.h"

#include <QPlainTextEdit>
#include <QTextCursor>

MemoAccessible::MemoAccessible(QWidget *memo)
    : TextBoxAccessible(memo)
{
}

void MemoAccessible::install()
{
    installAccessibleFactory<accessibleFor<QPlainTextEdit, MemoAccessible>>();
}

QPlainTextEdit *MemoAccessible::memo() const
{
    return static_cast<QPlainTextEdit *>(widget());
}

QString MemoAccessible::readableText() const
{
    // Offsets are the caret's positions: one for each character and each line break, which the
    // document keeps as a paragraph separator where readers expect a line feed. The document
    // counts one more, after its last line, that no caret can pass.
    QString all = memo()->document()->toRawText();
    all.truncate(memo()->document()->characterCount() - 1);
    all.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return all;
}

bool MemoAccessible::isEditable() const
{
    return !memo()->isReadOnly();
}

void MemoAccessible::setWholeText(const QString &text)
{
    memo()->setPlainText(text);
}

std::pair<int, int> MemoAccessible::selectedRange() const
{
    const QTextCursor cursor = memo()->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

// A cursor put outside its document goes nowhere: the base holds the offsets to the text.
void MemoAccessible::selectRange(int start, int end)
{
    QTextCursor cursor = memo()->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
}

int MemoAccessible::caret() const
{
    return memo()->textCursor().position();
}

void MemoAccessible::typeOverSelection(const QString &text)
{
    memo()->insertPlainText(text);
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State s = TextBoxAccessible::state();
    s.multiLine = true;
    return s;
}

QRect MemoAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return QRect();
    QTextCursor cursor(memo()->document());
    cursor.setPosition(offset);
    QRect r = memo()->cursorRect(cursor);
    cursor.setPosition(offset + 1);
    const QRect after = memo()->cursorRect(cursor);
    r.setRight(after.top() == r.top() ? after.left() - 1 : r.left() + memo()->fontMetrics().averageCharWidth());
    return ScreenPixels::fromWidget(memo()->viewport(), r);
}

int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = ScreenPixels::toWidget(memo()->viewport(), point);
    if (!memo()->viewport()->rect().contains(local))
        return -1;
    return memo()->cursorForPosition(local).position();
}

void MemoAccessible::scrollToSubstring(int startIndex, int)
{
    setCursorPosition(startIndex);
    memo()->ensureCursorVisible();
}
