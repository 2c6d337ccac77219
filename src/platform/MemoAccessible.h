#pragma once

#include "TextBoxAccessible.h"

class QPlainTextEdit;

// A multi-line text box as a screen reader sees it: an editable (or read-only) multi-line text,
// named by the box's accessible name, one offset a caret position.
class MemoAccessible : public TextBoxAccessible
{
public:
    explicit MemoAccessible(QWidget *memo);

    // Installs the factory that gives every multi-line text box this interface; safe to call more
    // than once.
    static void install();

    QAccessible::State state() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

protected:
    QString readableText() const override;
    bool isEditable() const override;
    void setWholeText(const QString &text) override;
    std::pair<int, int> selectedRange() const override;
    void selectRange(int start, int end) override;
    int caret() const override;
    void typeOverSelection(const QString &text) override;

private:
    QPlainTextEdit *memo() const;
};
