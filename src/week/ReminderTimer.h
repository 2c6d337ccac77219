#pragma once

#include <QObject>
#include <QString>

class QProcess;
class QTimer;

// The user's timer that runs vivelta --remind (vivelta-reminder.timer, installed with the
// program), turned on or off through systemd's user manager: "systemctl --user enable --now" or
// "disable --now", run directly, without a shell, and never waited for in the event loop.
class ReminderTimer : public QObject
{
    Q_OBJECT

public:
    static inline const QString UnitName = QStringLiteral("vivelta-reminder.timer");

    explicit ReminderTimer(QObject *parent = nullptr);

    // Starts turning it on or off; finished() tells how it went.
    void turn(bool on);
    bool isBusy() const;

signals:
    // Empty when it was done, otherwise why not, for the user: there is no systemctl, or no user
    // manager answers it.
    void finished(const QString &problem);

private:
    void end(const QString &problem);

    QProcess *m_process = nullptr;
    QTimer *m_deadline;
};
