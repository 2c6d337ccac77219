#pragma once

#include "WeekWindowModule.h"
#include "model/WeekBook.h"

#include <QObject>

#include <optional>

class ArchiveSource;
class MainWindow;
class QWidget;

// Brings the two windows together: the main window asks for the Week window, and this makes it,
// the first time, over the same book and history, with the weeks behind the user from the archive.
// Neither window knows the other; the Week window's code comes from its module, loaded then.
class WeekWindowOpener : public QObject
{
    Q_OBJECT

public:
    // Without an archive the Week window shows only this week.
    WeekWindowOpener(MainWindow &form, ArchiveSource *archive);

    // Shows the window and brings it to the front, on the given sheet's table when one is given.
    // An error on the way, a missing module among them, is shown as every handler's is.
    void open(std::optional<WeekBook::Sheet> sheet = std::nullopt);
    QWidget *window() const { return m_window; }
    // Whether the Week window was open when the program last closed, as the user's settings keep
    // it: then the program opens it again at start.
    static bool wasOpen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow &m_form;
    ArchiveSource *m_archive;
    WeekWindowModule m_module;
    QWidget *m_window = nullptr;
};
