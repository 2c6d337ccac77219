#pragma once

#include "app/WeekSession.h"
#include "ui/MainWindow.h"

#include <QString>

// The session comes first, so the window is built over its book.
struct SessionOfWindow
{
    explicit SessionOfWindow(const QString &folder)
        : session(folder)
    { }
    WeekSession session;
};

// The real main window over the session of a folder of data files, started and saved as the program
// starts and saves it.
class StartedWindow : private SessionOfWindow, public MainWindow
{
public:
    explicit StartedWindow(const QString &folder)
        : SessionOfWindow(folder)
        , MainWindow(session.book())
    { }

    WeekSession &weekSession() { return session; }

    // Start-up, reading the folder's files as the program does.
    void FormCreate()
    {
        MainWindow::FormCreate(
            {[this] { session.readSheetsAndRunningTotal(); }, [this] { session.readListsAndTotals(); }});
    }
    // The save at the end.
    void FormDestroy() { session.close(); }
};
