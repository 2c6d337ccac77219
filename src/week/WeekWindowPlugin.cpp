/*
 * Makes a WeekWindow and later opens it, on a given sheet or its default; open() must be handed a
 * window of that class.
 */
#include "WeekWindowPlugin.h"

#include "week/WeekWindow.h"

QWidget *WeekWindowPlugin::makeWindow(WeekBook &book, ArchiveSource *archive, QWidget *parent) const
{
    return new WeekWindow(book, archive, parent);
}

void WeekWindowPlugin::open(QWidget *window, std::optional<WeekBook::Sheet> sheet) const
{
    auto *week = qobject_cast<WeekWindow *>(window);
    Q_ASSERT(week);
    if (sheet)
        week->openOn(*sheet);
    else
        week->open();
}
