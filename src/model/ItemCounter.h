#pragma once

#include "model/ItemTally.h"

#include <QBasicTimer>
#include <QObject>

#include <memory>

// Counts the items on the event loop, one slice of ItemTally a turn, so that keys and clicks are
// handled between two slices. A short count is done at once, without a sign of counting.
class ItemCounter : public QObject
{
    Q_OBJECT

public:
    explicit ItemCounter(QObject *parent = nullptr);
    ~ItemCounter() override;

    // Counts the weeks anew, dropping a count under way: the first slice at once, then one a turn.
    void count(const QList<ArchivedWeek> &weeks, QDate today, const WeekProgress::ItemLists &listed);
    bool isCounting() const { return m_running != nullptr; }
    // What a slice reads at most (ItemTally::step()).
    void setSliceBudget(int units) { m_budget = units; }
    // The next slice, as the event loop runs it.
    void step();
    // The last count done, or null before the first is.
    const ItemTally *counted() const { return m_done.get(); }

signals:
    // The count goes on after its first slice.
    void countingStarted();
    void finished();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void finish();

    std::unique_ptr<ItemTally> m_running;
    std::unique_ptr<ItemTally> m_done;
    QBasicTimer m_timer;
    int m_budget = ItemTally::SliceBudget;
};
