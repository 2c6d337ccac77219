#include "ItemCounter.h"

#include "model/WeekArchive.h"

#include <QTimerEvent>

ItemCounter::ItemCounter(QObject *parent)
    : QObject(parent)
{
}

ItemCounter::~ItemCounter() = default;

void ItemCounter::count(const QList<ArchivedWeek> &weeks, QDate today, const WeekProgress::ItemLists &listed)
{
    const bool wasCounting = isCounting();
    m_reading = nullptr;
    m_running = std::make_unique<ItemTally>(weeks, today, listed);
    if (m_running->step(m_budget)) {
        finish();
        return;
    }
    start();
    if (!wasCounting)
        emit countingStarted();
}

void ItemCounter::count(WeekArchive &archive, QDate today, const WeekProgress::ItemLists &listed)
{
    if (archive.readItems(ReadSlice)) {
        count(archive.weeks(), today, listed);
        return;
    }
    const bool wasCounting = isCounting();
    m_running.reset();
    m_reading = &archive;
    m_today = today;
    m_listed = listed;
    start();
    if (!wasCounting)
        emit countingStarted();
}

// A zero timer: each slice waits for the input that came before it.
void ItemCounter::start()
{
    m_timer.start(0, this);
}

void ItemCounter::step()
{
    if (m_reading) {
        if (m_reading->readItems(ReadSlice))
            m_running = std::make_unique<ItemTally>(std::exchange(m_reading, nullptr)->weeks(), m_today, m_listed);
        return;
    }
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
