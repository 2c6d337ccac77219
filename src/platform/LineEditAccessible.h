#pragma once

#include "BoundedTextInterface.h"

#include <QAccessibleWidget>

class QLineEdit;

// A one-line text box as a screen reader sees it: an editable text named by the box's accessible
// name, whose value is its whole text, and whose word and line queries always return.
class LineEditAccessible : public QAccessibleWidget, public BoundedTextInterface, public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QWidget *edit);

    // Installs the factory that gives every one-line text box this interface; safe to call more than once.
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

protected:
    QLineEdit *lineEdit() const;

private:
    // What a screen reader may read: nothing of a password.
    QString shownText() const;
};
