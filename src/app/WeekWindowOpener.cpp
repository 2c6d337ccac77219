#include "WeekWindowOpener.h"

#include "pages/MainWindow.h"
#include "platform/ErrorHandler.h"
#include "week/WeekWindow.h"

#include <QEvent>

WeekWindowOpener::WeekWindowOpener(MainWindow &form, ArchiveSource *archive)
    : QObject(&form)
    , m_form(form)
    , m_archive(archive)
{
    connect(&form, &MainWindow::weekWindowRequested, this, [this](std::optional<WeekBook::Sheet> sheet) {
        open(sheet);
    });
    form.installEventFilter(this);
}

// The Week window closes with the main window, keeping its place.
bool WeekWindowOpener::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_form && event->type() == QEvent::Close && m_window)
        m_window->close();
    return QObject::eventFilter(watched, event);
}

void WeekWindowOpener::open(std::optional<WeekBook::Sheet> sheet)
{
    ErrorHandler::guard([&] {
        if (!m_window)
            m_window = new WeekWindow(m_form.book(), m_form.book().history(), m_archive, &m_form);
        if (sheet)
            m_window->openOn(*sheet);
        else
            m_window->open();
    });
}
