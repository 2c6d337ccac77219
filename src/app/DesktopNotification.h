#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

// One notification on the user's desktop through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus, which every desktop's notification server
// offers), with the program's name, icon and menu entry, and the action the user may take on it.
// The texts are plain: where the server offers markup in the body, the body is escaped, so that a
// name never becomes markup.
class DesktopNotification : public QObject
{
    Q_OBJECT

public:
    // As the menu entry and the installed icon are named.
    static inline const QString AppName = QStringLiteral("Vivelta");
    static inline const QString IconName = QStringLiteral("vivelta");
    static inline const QString DesktopEntry = QStringLiteral("org.example.vivelta");
    // The action's key when the notification itself is clicked, and its button's.
    static inline const QString DefaultAction = QStringLiteral("default");
    static inline const QString OpenWeekAction = QStringLiteral("open-week");

    explicit DesktopNotification(const QDBusConnection &bus, QObject *parent = nullptr);

    // Shows it, with the action when the server offers actions; an empty text, or why no
    // notification service could be reached.
    QString show(const QString &summary, const QString &body, const QString &actionLabel);
    // Whether the server offers actions, once shown.
    bool offersActions() const { return m_capabilities.contains(QStringLiteral("actions")); }

    enum class Outcome {
        Action, // the user took the action
        Closed, // the notification was closed, by the user or the server
        TimedOut, // nothing within the time
        ServiceGone, // the notification service left the bus
    };
    // Waits for the user to take the action or close the notification, at most timeoutMs.
    Outcome waitForAction(int timeoutMs);
    // Takes the notification off the desktop, so that no action is left that nobody would answer.
    void withdraw();

    // The body as a server that reads markup in it shows the text as it stands.
    static QString escapedForMarkup(const QString &text);

signals:
    void ended(DesktopNotification::Outcome outcome);

private slots:
    void takeAction(uint id, const QString &key);
    void takeClosing(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QStringList m_capabilities;
    uint m_id = 0;
};
