#pragma once

#include "model/WeekBook.h"

#include <QtPlugin>

#include <optional>

class ArchiveSource;
class QWidget;

// What the Week window's module gives the program, which reaches the window through this alone:
// the module is loaded the first time the window opens, so that none of its code is bound at start.
class WeekWindowFactory
{
public:
    virtual ~WeekWindowFactory() = default;

    // The window over the book and its undo history, not yet shown. The progress and the export
    // come from the archive; without one the window shows only this week.
    virtual QWidget *makeWindow(WeekBook &book, ArchiveSource *archive, QWidget *parent) const = 0;
    // Shows a window it made and brings it to the front, on the given sheet's table when one is
    // given.
    virtual void open(QWidget *window, std::optional<WeekBook::Sheet> sheet) const = 0;
};

#define WeekWindowFactory_iid "org.example.vivelta.WeekWindowFactory/1"
Q_DECLARE_INTERFACE(WeekWindowFactory, WeekWindowFactory_iid)
