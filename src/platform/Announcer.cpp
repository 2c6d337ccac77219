#include "Announcer.h"

#include "AccessibleFactory.h"

#include "AccessibleWidget.h"

#include <QApplication>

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

// The announcer of the window the user is in: the active window's, or that of the nearest window
// it was opened from (a message box has none of its own). None while no window is active.
const Announcer *announcerInUse()
{
    for (const QWidget *w = QApplication::activeWindow(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (const auto *announcer = w->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly))
            return announcer;
    }
    return nullptr;
}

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

// A reader speaks a notification as it appears, so each message makes it appear anew. Where two
// windows tell of the same change (a Calculate, in the main window and in the Week window), the one
// the user is in tells it, so that it is heard once.
void Announcer::announce(const QString &message)
{
    const Announcer *inUse = announcerInUse();
    if (inUse && inUse != this)
        return;
    hide();
    setAccessibleName(message);
    show();
}
