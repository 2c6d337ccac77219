#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// A session bus of the test's own (dbus-daemon with tests/common/session-bus.conf), started
// before anything in the test process reaches the session bus and ended with the test; its
// address is put in DBUS_SESSION_BUS_ADDRESS, where QtDBus and every child process find it.
class PrivateSessionBus
{
public:
    explicit PrivateSessionBus(const QString &configFile)
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--config-file=") + configFile, QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start();
        if (!m_daemon.waitForStarted(10000))
            return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) { }
        m_address = m_daemon.readLine().trimmed();
        if (!m_address.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
    }
    ~PrivateSessionBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(10000);
    }
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString problem() const { return m_daemon.errorString(); }

private:
    QProcess m_daemon;
    QByteArray m_address;
};
