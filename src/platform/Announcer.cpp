#include "Announcer.h"

#include "AccessibleFactory.h"

#include "AccessibleWidget.h"


namespace {

class AnnouncerAccessible : public AccessibleWidget
{
public:
    explicit AnnouncerAccessible(QWidget *announcer)
        : AccessibleWidget(announcer, QAccessible::Notification)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = AccessibleWidget::state();
        s.focusable = false;
        s.readOnly = true;
        return s;
    }
};

} // namespace

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    installAccessibleFactory<accessibleFor<Announcer, AnnouncerAccessible>>();
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::announceFrom(const QWidget *widget, const QString &message)
{
    if (auto *announcer = widget->window()->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly))
        announcer->announce(message);
}

// A reader speaks a notification as it appears, so each message makes it appear anew.
void Announcer::announce(const QString &message)
{
    hide();
    setAccessibleName(message);
    show();
}
