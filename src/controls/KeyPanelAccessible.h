#pragma once

#include "platform/AccessibleWidget.h"

// A panel as a screen reader sees it: a group of the controls it holds, not a window of its own
// (its frame would make it one to AT-SPI, and a reader would stop climbing there).
class KeyPanelAccessible : public AccessibleWidget
{
public:
    explicit KeyPanelAccessible(QWidget *panel, QAccessible::Role role = QAccessible::Grouping);

    // Installs the factory that gives every plain panel and arrow box this interface; safe to call
    // more than once.
    static void install();
};
