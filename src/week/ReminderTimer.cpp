/*
 * Runs one systemctl call at a time and reports its outcome once. turn() starts the process and a
 * deadline; a failed start, the end of the process or the deadline, whichever comes first, calls
 * end(), which clears up and emits finished(). m_process is non-null just while a call is under
 * way.
 */
#include "ReminderTimer.h"

#include <QProcess>
#include <QTimer>

namespace {

// systemctl answers at once where there is a user manager; this is room for a busy machine.
constexpr int DeadlineMs = 15000;

// The first line systemctl wrote on standard error, which says why ("Failed to connect to bus:
// No medium found"), kept short.
QString firstLineOf(const QByteArray &bytes)
{
    const QString line = QString::fromLocal8Bit(bytes).section(u'\n', 0, 0).trimmed();
    return line.left(200);
}

} // namespace

ReminderTimer::ReminderTimer(QObject *parent)
    : QObject(parent)
    , m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        // kill() comes first, as end() sets m_process to null. end() also disconnects the process,
        // so its death is not reported a second time.
        m_process->kill();
        end(tr("systemctl --user did not answer within %1 seconds.").arg(DeadlineMs / 1000));
    });
}

bool ReminderTimer::isBusy() const
{
    return m_process != nullptr;
}

void ReminderTimer::turn(bool on)
{
    // A call made while busy is dropped and gets no finished() of its own.
    if (m_process)
        return;
    m_process = new QProcess(this);
    m_process->setProgram(QStringLiteral("systemctl"));
    m_process->setArguments({QStringLiteral("--user"), on ? QStringLiteral("enable") : QStringLiteral("disable"),
                             QStringLiteral("--now"), UnitName});
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that never started emits no finished signal, so it is reported here; other
        // errors are left to that signal or the deadline.
        if (error == QProcess::FailedToStart)
            end(tr("there is no systemctl on this system to run the reminders' timer."));
    });
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && exitCode == 0) {
            end(QString());
            return;
        }
        // Read before end(), which gives up the process.
        const QString why = firstLineOf(m_process->readAllStandardError());
        end(why.isEmpty() ? tr("systemctl --user failed.") : tr("systemctl --user failed: %1").arg(why));
    });
    m_deadline->start(DeadlineMs);
    m_process->start();
}

void ReminderTimer::end(const QString &problem)
{
    if (!m_process)
        return;
    m_deadline->stop();
    m_process->disconnect(this);
    // Deleted later, since this may run inside one of the process's own signals. The pointer is
    // cleared before finished() goes out, so a slot finds isBusy() false and may call turn()
    // again.
    m_process->deleteLater();
    m_process = nullptr;
    emit finished(problem);
}
