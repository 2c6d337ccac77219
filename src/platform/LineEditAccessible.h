#pragma once

#include "TextBoxAccessible.h"

class QLineEdit;

// A one-line text box as a screen reader sees it: named by the box's accessible name (or its
// placeholder), and nothing of a password to read.
class LineEditAccessible : public TextBoxAccessible
{
public:
    explicit LineEditAccessible(QWidget *edit);

    // Installs the factory that gives every one-line text box this interface; safe to call more than once.
    static void install();

    QString text(QAccessible::Text t) const override;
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
    QLineEdit *lineEdit() const;
};
