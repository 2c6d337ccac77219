// A stand-in for the desktop's notification server, for the tests: it owns
// org.freedesktop.Notifications on the session bus it is started on (a private one, of the test's
// own), answers as a server does, writes each call it gets to a log, one JSON object a line, and
// takes the user's part when told: the action invoked or the notification closed, at once (--then)
// or when a test calls Invoke or Close on /standin (org.example.NotificationStandIn).
//   notification-standin --log FILE [--capabilities actions,body,...] [--then invoke:KEY|close]
// It prints "ready" once it owns the name.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    NotificationServer(const QString &logPath, const QStringList &capabilities, const QString &then)
        : m_log(logPath)
        , m_capabilities(capabilities)
        , m_then(then)
    {
        m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    }

public slots:
    QStringList GetCapabilities()
    {
        log({{"call", "GetCapabilities"}});
        return m_capabilities;
    }

    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        const uint id = replacesId ? replacesId : ++m_lastId;
        QJsonObject hintsSeen;
        for (auto hint = hints.begin(); hint != hints.end(); ++hint) {
            // A byte (the urgency) is a number to the log.
            const QVariant &value = hint.value();
            hintsSeen.insert(hint.key(),
                             value.typeId() == QMetaType::UChar ? QJsonValue(int(value.value<uchar>()))
                                                                : QJsonValue::fromVariant(value));
        }
        log({{"call", "Notify"},
             {"id", qint64(id)},
             {"app_name", appName},
             {"replaces_id", qint64(replacesId)},
             {"app_icon", appIcon},
             {"summary", summary},
             {"body", body},
             {"actions", QJsonArray::fromStringList(actions)},
             {"hints", hintsSeen},
             {"expire_timeout", expireTimeout}});
        if (m_then.startsWith(QLatin1String("invoke:")))
            QTimer::singleShot(0, this, [this, id] { Invoke(id, m_then.mid(7)); });
        else if (m_then == QLatin1String("close"))
            QTimer::singleShot(0, this, [this, id] { Close(id); });
        return id;
    }

    void CloseNotification(uint id)
    {
        log({{"call", "CloseNotification"}, {"id", qint64(id)}});
        emit NotificationClosed(id, 3);
    }

    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("Vivelta tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("notification-standin");
    }

    // What a user does on a server: clicks the action, then the server closes the notification.
    void Invoke(uint id, const QString &key)
    {
        log({{"call", "Invoke"}, {"id", qint64(id)}, {"key", key}});
        emit ActionInvoked(id, key);
        emit NotificationClosed(id, 2);
    }

    void Close(uint id)
    {
        log({{"call", "Close"}, {"id", qint64(id)}});
        emit NotificationClosed(id, 2);
    }

signals:
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    void log(const QJsonObject &entry) { m_log.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n'); }

    QFile m_log;
    QStringList m_capabilities;
    QString m_then;
    uint m_lastId = 0;
};

// The test's controls, on a path of their own, so that the server's interface stays as servers have it.
class StandInControls : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.NotificationStandIn")

public:
    explicit StandInControls(NotificationServer &server)
        : m_server(server)
    {
    }

public slots:
    void Invoke(uint id, const QString &key) { m_server.Invoke(id, key); }
    void Close(uint id) { m_server.Close(id); }

private:
    NotificationServer &m_server;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("log file"), QStringLiteral("file"));
    const QCommandLineOption capabilitiesOption(QStringLiteral("capabilities"), QStringLiteral("capabilities"),
                                                QStringLiteral("list"), QStringLiteral("actions,body"));
    const QCommandLineOption thenOption(QStringLiteral("then"), QStringLiteral("invoke:KEY or close"),
                                        QStringLiteral("what"));
    parser.addOptions({logOption, capabilitiesOption, thenOption});
    parser.process(app);

    NotificationServer server(parser.value(logOption), parser.value(capabilitiesOption).split(u',', Qt::SkipEmptyParts),
                              parser.value(thenOption));
    StandInControls controls(server);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
        || !bus.registerObject(QStringLiteral("/standin"), &controls, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "notification-standin: cannot serve on the session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "NotificationStandIn.moc"
