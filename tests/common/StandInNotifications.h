#pragma once

#include "common/FileHelpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// The stand-in notification server (tests/common/NotificationStandIn.cpp) on the test's session
// bus, started by the test and ended with it, and the calls it logged.
class StandInNotifications
{
public:
    // arguments: --capabilities and --then, as the stand-in takes them.
    StandInNotifications(const QString &program, const QString &logPath, const QStringList &arguments = {})
        : m_log(logPath)
    {
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(program, QStringList{QStringLiteral("--log"), logPath} + arguments);
        while (m_server.waitForReadyRead(10000) && !m_server.canReadLine()) { }
        m_ready = m_server.readLine() == "ready\n";
    }
    ~StandInNotifications()
    {
        m_server.kill();
        m_server.waitForFinished(10000);
    }
    StandInNotifications(const StandInNotifications &) = delete;
    StandInNotifications &operator=(const StandInNotifications &) = delete;

    bool isReady() const { return m_ready; }

    // Every call, in order, as the stand-in logged it.
    QList<QJsonObject> calls() const
    {
        QList<QJsonObject> found;
        for (const QByteArray &line : fileBytes(m_log).split('\n')) {
            if (!line.isEmpty())
                found.append(QJsonDocument::fromJson(line).object());
        }
        return found;
    }
    QList<QJsonObject> callsOf(const QString &method) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject &call : calls()) {
            if (call.value(QLatin1String("call")).toString() == method)
                found.append(call);
        }
        return found;
    }
    // The summaries of the notifications shown, in order.
    QStringList summaries() const
    {
        QStringList found;
        for (const QJsonObject &call : callsOf(QStringLiteral("Notify")))
            found << call.value(QLatin1String("summary")).toString();
        return found;
    }

private:
    QProcess m_server;
    QString m_log;
    bool m_ready = false;
};
