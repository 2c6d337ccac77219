/*
 * Shows one notification by blocking D-Bus calls, then waits for what becomes of it. show() has to
 * come first: it asks the server for its capabilities, subscribes to its signals and keeps the id
 * that Notify returns. waitForAction() runs an event loop in which those signals reach
 * takeAction() and takeClosing(), which drop other ids and emit ended(); the timer and the service
 * watcher can end the same loop.
 */
#include "DesktopNotification.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QTimer>
#include <QVariantMap>

#include <optional>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
// A server that does not answer within this is taken for none.
constexpr int CallTimeoutMs = 5000;
// The server's own time for the notification to stay.
constexpr int ServerTimeout = -1;
// Has to go out as a byte, the type the service expects for the urgency hint; a plain int would be
// sent as another D-Bus type.
constexpr uchar NormalUrgency = 1;

// Waits without running an event loop, so signals that come in meanwhile are delivered later. A
// failed or timed-out call returns an error message, which show() tells by its type.
QDBusMessage callService(const QDBusConnection &bus, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, CallTimeoutMs);
}

QString errorOf(const QDBusMessage &reply)
{
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

} // namespace

DesktopNotification::DesktopNotification(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

QString DesktopNotification::show(const QString &summary, const QString &body, const QString &actionLabel)
{
    if (!m_bus.isConnected())
        return QStringLiteral("there is no session bus: %1").arg(m_bus.lastError().message());
    const QDBusMessage capabilities = callService(m_bus, QStringLiteral("GetCapabilities"));
    if (capabilities.type() != QDBusMessage::ReplyMessage || capabilities.arguments().isEmpty())
        return QStringLiteral("no notification service answers on the session bus: %1").arg(errorOf(capabilities));
    m_capabilities = capabilities.arguments().constFirst().toStringList();

    // Listened to before it is shown: a server may answer at once.
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this, SLOT(takeAction(uint, QString)));
    // SLOT() is matched by its text at run time: after a change to the parameters of takeAction()
    // or takeClosing() this would still build, but no longer connect.
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this, SLOT(takeClosing(uint, uint)));
    QStringList actions;
    if (offersActions())
        actions = QStringList{DefaultAction, actionLabel, OpenWeekAction, actionLabel};
    const bool markup = m_capabilities.contains(QStringLiteral("body-markup"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), DesktopEntry},
                            {QStringLiteral("urgency"), QVariant::fromValue(NormalUrgency)}};
    // The 0 means that no earlier notification is replaced, and it must be unsigned to match the
    // call's signature. The body is escaped only for a server that reads markup, as another would
    // show the escapes literally.
    const QDBusMessage reply = callService(
        m_bus, QStringLiteral("Notify"),
        {AppName, uint(0), IconName, summary, markup ? escapedForMarkup(body) : body, actions, hints, ServerTimeout});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QStringLiteral("the notification service did not show the notification: %1").arg(errorOf(reply));
    m_id = reply.arguments().constFirst().toUInt();
    return QString();
}

DesktopNotification::Outcome DesktopNotification::waitForAction(int timeoutMs)
{
    QEventLoop loop;
    std::optional<Outcome> outcome;
    // The first counts: a server closes the notification right after its action, and both may
    // arrive before the loop ends.
    const auto end = [&](Outcome how) {
        if (!outcome)
            outcome = how;
        loop.quit();
    };
    QTimer timer;
    timer.setSingleShot(true);
    // With loop as the context object the connections end when this function returns, so the
    // lambdas never run on locals that are gone.
    connect(&timer, &QTimer::timeout, &loop, [&] { end(Outcome::TimedOut); });
    // A server that crashes cannot send its closing signal; without the watcher the whole time
    // would be waited out.
    QDBusServiceWatcher watcher(Service, m_bus, QDBusServiceWatcher::WatchForUnregistration);
    connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] { end(Outcome::ServiceGone); });
    connect(this, &DesktopNotification::ended, &loop, end);
    timer.start(timeoutMs);
    loop.exec();
    // A loop ended from elsewhere, as when the application quits, leaves no outcome and counts as
    // timed out.
    return outcome.value_or(Outcome::TimedOut);
}

void DesktopNotification::withdraw()
{
    callService(m_bus, QStringLiteral("CloseNotification"), {m_id});
}

QString DesktopNotification::escapedForMarkup(const QString &text)
{
    return text.toHtmlEscaped();
}

// The server's signals may concern other programs' notifications, so only the id kept by show()
// counts.
void DesktopNotification::takeAction(uint id, const QString &key)
{
    if (id == m_id && (key == DefaultAction || key == OpenWeekAction))
        emit ended(Outcome::Action);
}

void DesktopNotification::takeClosing(uint id, uint)
{
    if (id == m_id)
        emit ended(Outcome::Closed);
}
