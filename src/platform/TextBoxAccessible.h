#pragma once

#include "BoundedTextInterface.h"

#include "AccessibleWidget.h"

#include <utility>

// A text box as a screen reader sees it, one-line or multi-line: a text whose value is the box's
// whole text, editable unless the box is read-only, whose word and line queries always return.
// Offsets outside the text are held to it. Each kind of box tells its text, selection and caret.
class TextBoxAccessible : public AccessibleWidget, public BoundedTextInterface, public QAccessibleEditableTextInterface
{
public:
    explicit TextBoxAccessible(QWidget *box);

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

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

protected:
    // The text a reader may read, one offset a caret position.
    virtual QString readableText() const = 0;
    // Whether the user could type into the box.
    virtual bool isEditable() const = 0;
    virtual void setWholeText(const QString &text) = 0;
    // The selection as (start, end), equal when nothing is selected.
    virtual std::pair<int, int> selectedRange() const = 0;
    // Selects from start to end (the caret), both within the text.
    virtual void selectRange(int start, int end) = 0;
    virtual int caret() const = 0;
    // Types text over the selection, so that the box's limits and signals apply as to typing.
    virtual void typeOverSelection(const QString &text) = 0;

    void select(int startOffset, int endOffset);
};
