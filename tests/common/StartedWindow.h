#pragma once

#include "app/WeekSession.h"
#include "app/WeekWindowOpener.h"
#include "pages/MainWindow.h"
#include "week/WeekWindow.h"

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
        , m_weekWindows(new WeekWindowOpener(*this, &session))
    { }

    WeekSession &weekSession() { return session; }

    // The Week window as the program opens it, beside this window.
    void openWeekWindow(std::optional<WeekBook::Sheet> sheet = std::nullopt) { m_weekWindows->open(sheet); }
    WeekWindow *weekWindow() const { return qobject_cast<WeekWindow *>(m_weekWindows->window()); }
    // Weeks from elsewhere than the folder; before the Week window first opens.
    void setArchiveSource(ArchiveSource *archive)
    {
        delete m_weekWindows;
        m_weekWindows = new WeekWindowOpener(*this, archive);
    }

    // Start-up, reading the folder's files as the program does.
    void FormCreate()
    {
        MainWindow::FormCreate(
            {[this] { session.readSheetsAndRunningTotal(); }, [this] { session.readListsAndTotals(); }});
    }
    // The save at the end.
    void FormDestroy() { session.close(); }

private:
    WeekWindowOpener *m_weekWindows;
};
