#pragma once

#include "BoundedTextInterface.h"

#include <QAccessibleWidget>

class TextScroller;

// What a screen reader reads of the scrolling help: its lines as plain text, one line a line,
// without their mark-up, wherever the scrolling has got to.
class TextScrollerAccessible : public QAccessibleWidget, public BoundedTextInterface
{
public:
    explicit TextScrollerAccessible(QWidget *credits);

    // Installs the factory that gives every scroller this interface; safe to call more than once.
    static void install();
    // The lines with their mark-up resolved, joined by line feeds.
    static QString plainText(const TextScroller *credits);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // Nothing can be selected and there is no caret: the text only scrolls past.
    void selection(int, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    int characterCount() const override;
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    TextScroller *credits() const;
};
