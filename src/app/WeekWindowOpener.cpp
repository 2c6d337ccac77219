#include "WeekWindowOpener.h"

#include "pages/MainWindow.h"
#include "platform/ErrorHandler.h"
#include "platform/WeekWindowFactory.h"

#include <QEvent>
#include <QWidget>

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
        const WeekWindowFactory &factory = m_module.factory();
        if (!m_window)
            m_window = factory.makeWindow(m_form.book(), m_archive, &m_form);
        factory.open(m_window, sheet);
    });
}
