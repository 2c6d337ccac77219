#pragma once

#include "BoundedTextInterface.h"

#include <QAccessibleWidget>

class QPlainTextEdit;

// A multi-line text box as a screen reader sees it: an editable (or read-only) multi-line text,
// named by the box's accessible name, whose word and line queries always return.
class MemoAccessible : public QAccessibleWidget, public BoundedTextInterface, public QAccessibleEditableTextInterface
{
public:
    explicit MemoAccessible(QWidget *memo);

    // Installs the factory that gives every multi-line text box this interface; safe to call more
    // than once.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    QPlainTextEdit *memo() const;
    // The document's plain text, one character an offset (line breaks as line feeds).
    QString plainText() const;
    void select(int startOffset, int endOffset);
};
