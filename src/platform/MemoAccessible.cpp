#include "MemoAccessible.h"

#include "AccessibleFactory.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

MemoAccessible::MemoAccessible(QWidget *memo)
    : QAccessibleWidget(memo, QAccessible::EditableText)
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

void *MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface && !memo()->isReadOnly())
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString MemoAccessible::plainText() const
{
    // Offsets are the caret's positions: one for each character and each line break, which the
    // document keeps as a paragraph separator where readers expect a line feed. The document
    // counts one more, after its last line, that no caret can pass.
    QString all = memo()->document()->toRawText();
    all.truncate(memo()->document()->characterCount() - 1);
    all.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return all;
}

QString MemoAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return plainText();
    return QAccessibleWidget::text(t);
}

void MemoAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t == QAccessible::Value && !memo()->isReadOnly())
        memo()->setPlainText(text);
    else
        QAccessibleWidget::setText(t, text);
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.editable = !memo()->isReadOnly();
    s.readOnly = memo()->isReadOnly();
    s.selectableText = true;
    return s;
}

void MemoAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = memo()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int MemoAccessible::selectionCount() const
{
    return memo()->textCursor().hasSelection() ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    select(startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = memo()->textCursor();
    cursor.clearSelection();
    memo()->setTextCursor(cursor);
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        select(startOffset, endOffset);
}

// Offsets outside the text are held to it: a cursor put outside its document goes nowhere.
void MemoAccessible::select(int startOffset, int endOffset)
{
    const int length = characterCount();
    QTextCursor cursor = memo()->textCursor();
    cursor.setPosition(qBound(0, startOffset, length));
    cursor.setPosition(endOffset < 0 ? length : qBound(0, endOffset, length), QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
}

int MemoAccessible::cursorPosition() const
{
    return memo()->textCursor().position();
}

void MemoAccessible::setCursorPosition(int position)
{
    select(position, position);
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    const QString all = plainText();
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    startOffset = qBound(0, startOffset, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int MemoAccessible::characterCount() const
{
    return int(plainText().size());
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
    return QRect(memo()->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = memo()->viewport()->mapFromGlobal(point);
    if (!memo()->viewport()->rect().contains(local))
        return -1;
    return memo()->cursorForPosition(local).position();
}

void MemoAccessible::scrollToSubstring(int startIndex, int)
{
    setCursorPosition(startIndex);
    memo()->ensureCursorVisible();
}

void MemoAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void MemoAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (memo()->isReadOnly())
        return;
    select(startOffset, endOffset);
    memo()->insertPlainText(text);
}
