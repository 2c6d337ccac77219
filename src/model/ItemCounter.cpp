#include "ItemCounter.h"

#include <QTimerEvent>

ItemCounter::ItemCounter(QObject *parent)
    : QObject(parent)
{
}

ItemCounter::~ItemCounter() = default;

void ItemCounter::count(const QList<ArchivedWeek> &weeks, QDate today, const WeekProgress::ItemLists &listed)
{
    const bool wasCounting = isCounting();
    m_running = std::make_unique<ItemTally>(weeks, today, listed);
    if (m_running->step(m_budget)) {
        finish();
        return;
    }
    // A zero timer: each slice waits for the input that came before it.
    m_timer.start(0, this);
    if (!wasCounting)
        emit countingStarted();
}

void ItemCounter::step()
{
    if (m_running && m_running->step(m_budget))
        finish();
}

void ItemCounter::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer.timerId())
        step();
    else
        QObject::timerEvent(event);
}

void ItemCounter::finish()
{
    m_timer.stop();
    m_done = std::move(m_running);
    emit finished();
}
