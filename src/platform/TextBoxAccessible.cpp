#include "TextBoxAccessible.h"

TextBoxAccessible::TextBoxAccessible(QWidget *box)
    : AccessibleWidget(box, QAccessible::EditableText)
{
}

void *TextBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface && isEditable())
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return AccessibleWidget::interface_cast(type);
}

QString TextBoxAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Value ? readableText() : AccessibleWidget::text(t);
}

void TextBoxAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value)
        AccessibleWidget::setText(t, text);
    else if (isEditable())
        setWholeText(text);
}

QAccessible::State TextBoxAccessible::state() const
{
    QAccessible::State s = AccessibleWidget::state();
    s.editable = isEditable();
    s.readOnly = !isEditable();
    s.selectableText = true;
    return s;
}

void TextBoxAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && selectionCount() == 1)
        std::tie(*startOffset, *endOffset) = selectedRange();
}

int TextBoxAccessible::selectionCount() const
{
    const auto [start, end] = selectedRange();
    return start != end ? 1 : 0;
}

void TextBoxAccessible::addSelection(int startOffset, int endOffset)
{
    select(startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        selectRange(caret(), caret());
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        select(startOffset, endOffset);
}

void TextBoxAccessible::select(int startOffset, int endOffset)
{
    const int length = characterCount();
    selectRange(qBound(0, startOffset, length), endOffset < 0 ? length : qBound(0, endOffset, length));
}

int TextBoxAccessible::cursorPosition() const
{
    return caret();
}

void TextBoxAccessible::setCursorPosition(int position)
{
    select(position, position);
}

QString TextBoxAccessible::text(int startOffset, int endOffset) const
{
    const QString all = readableText();
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    startOffset = qBound(0, startOffset, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::characterCount() const
{
    return int(readableText().size());
}

void TextBoxAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void TextBoxAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (!isEditable())
        return;
    select(startOffset, endOffset);
    typeOverSelection(text);
}
