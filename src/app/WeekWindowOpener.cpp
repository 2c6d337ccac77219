#include "WeekWindowOpener.h"

#include "pages/MainWindow.h"
#include "platform/ErrorHandler.h"
#include "platform/WeekWindowFactory.h"

#include "platform/UserSettings.h"

#include <QEvent>
#include <QFileInfo>
#include <QSettings>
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

namespace {

const QString OpenKey = QStringLiteral("open");

} // namespace

bool WeekWindowOpener::wasOpen()
{
    // Most starts have no such file: it is looked at only when it is there.
    if (!QFileInfo::exists(UserSettings::path(UserSettings::WeekWindow)))
        return false;
    const std::unique_ptr<QSettings> settings = UserSettings::open(UserSettings::WeekWindow);
    return settings && settings->value(OpenKey).toBool();
}

// The Week window closes with the main window, keeping its place and that it was open.
bool WeekWindowOpener::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_form && event->type() == QEvent::Close) {
        const bool open = m_window && m_window->isVisible();
        if (open != wasOpen()) {
            if (const std::unique_ptr<QSettings> settings = UserSettings::open(UserSettings::WeekWindow))
                settings->setValue(OpenKey, open);
        }
        if (m_window)
            m_window->close();
    }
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
