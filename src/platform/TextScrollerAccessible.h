#pragma once

#include "AccessibleWidget.h"
#include "BoundedTextInterface.h"

class TextScroller;

// What a screen reader reads of the scrolling help: a read-only text of its lines without their
// mark-up, one line a line, wherever the scrolling has got to. Its caret is the panel's reading
// place, which the keyboard moves while the panel has the focus.
class TextScrollerAccessible : public AccessibleWidget, public BoundedTextInterface
{
public:
    explicit TextScrollerAccessible(QWidget *credits);

    // Installs the factory that gives every scroller this interface; safe to call more than once.
    static void install();
    // The lines with their mark-up resolved, joined by line feeds.
    static QString plainText(const TextScroller *credits);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // Nothing can be selected: the text only scrolls past.
    void selection(int, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;

    QString text(int startOffset, int endOffset) const override;
    using AccessibleWidget::text;
    int characterCount() const override;
    // Where the character is drawn at this moment; off the panel while its line is scrolled out.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    TextScroller *credits() const;
};
