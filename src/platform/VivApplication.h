#pragma once

#include <QApplication>
#include <QStringList>
#include <functional>

class HintStyle;
class QMessageBox;

// The application object. Its default error handler catches an error raised in any handler and
// reports it in an error box titled with the application's title at that moment; the handler that
// failed stops there and the event loop goes on.
class VivApplication : public QApplication
{
    Q_OBJECT

public:
    using ErrorReporter = std::function<void(const QString &title, const QString &text)>;

    VivApplication(int &argc, char **argv);
    ~VivApplication() override;

    static VivApplication *instance();

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // The program file's name without its directory, cut at its first ".", every letter after the
    // first in lower case.
    static QString defaultTitle(const QString &programPath);
    // The message with a full stop added when its last character sorts after ".".
    static QString errorText(const QString &message);

    void setHintPause(int milliseconds);
    int hintPause() const;

    bool notify(QObject *receiver, QEvent *event) override;

    // Reports an error: queued as an error box (or handed to the test reporter).
    void handleError(const QString &message);
    // Shows the queued error boxes now, one after another. Boxes are never opened inside notify(),
    // so no paint or nested event is ever re-entered. After a quit request they go to stderr.
    void showPendingErrors();
    // The errors that could only be written to stderr, the program having been asked to end.
    QStringList unshownErrors() const { return m_unshown; }
    // Shows one error box now and returns when it is closed. The text is plain text.
    void showErrorBox(const QString &title, const QString &text);

    // The program is to end as soon as it can (a signal, the session ending): an open error box
    // closes and no further box opens.
    void requestQuit();
    bool quitRequested() const { return m_quitRequested; }

    // Tests capture reports here instead of opening a box.
    void setErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }

private:
    void tellOnStandardError(const QString &text);

    struct Report
    {
        QString title;
        QString text;
    };

    QString m_title;
    QList<Report> m_pending;
    ErrorReporter m_reporter;
    HintStyle *m_style;
    QMessageBox *m_openBox = nullptr;
    bool m_showQueued = false;
    bool m_quitRequested = false;
    QStringList m_unshown;
};
