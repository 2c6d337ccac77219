#pragma once

#include "model/ItemTally.h"

#include <QBasicTimer>
#include <QObject>

#include <memory>

class WeekArchive;

// Counts the items on the event loop, one slice of ItemTally a turn, so that keys and clicks are
// handled between two slices; an archive's weeks whose items are kept in files of their own are
// read first, a few weeks a turn. A short count is done at once, without a sign of counting.
class ItemCounter : public QObject
{
    Q_OBJECT

public:
    explicit ItemCounter(QObject *parent = nullptr);
    ~ItemCounter() override;

    // Weeks whose items are read in a slice: a few milliseconds of files (bench/years.sh).
    static constexpr int ReadSlice = 64;

    // Counts the weeks anew, dropping a count under way: the first slice at once, then one a turn.
    void count(const QList<ArchivedWeek> &weeks, QDate today, const WeekProgress::ItemLists &listed);
    // The same for the archive's weeks, their items read first; an archive that changes starts a
    // count of its own.
    void count(WeekArchive &archive, QDate today, const WeekProgress::ItemLists &listed);
    bool isCounting() const { return m_running != nullptr || m_reading != nullptr; }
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
    void start();
    void finish();

    WeekArchive *m_reading = nullptr; // whose items are read before the count
    QDate m_today;
    WeekProgress::ItemLists m_listed;
    std::unique_ptr<ItemTally> m_running;
    std::unique_ptr<ItemTally> m_done;
    QBasicTimer m_timer;
    int m_budget = ItemTally::SliceBudget;
};
