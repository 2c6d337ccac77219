#pragma once

#include "platform/AccessibleWidget.h"

// The main window as a screen reader sees it: a window (a frame, to AT-SPI) named by its caption.
class MainWindowAccessible : public AccessibleWidget
{
public:
    explicit MainWindowAccessible(QWidget *form);

    // Installs the factory that gives the main window this interface; safe to call more than once.
    static void install();
};
