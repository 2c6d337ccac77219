#pragma once

#include <QTableView>

class YearCalendarModel;

// The year calendar as a table to walk day by day: Up and Down go to the day before and after,
// Left and Right a week back and on, Home and End to the week's Monday and Sunday, Ctrl+Home and
// Ctrl+End to the year's first and last day, PgUp and PgDn a month; never out of the year. Its
// squares grow to fill the width, within reason. A screen reader hears each day the keys reach, as
// the model says it; the current day is told only while the calendar has the focus, so a change
// of year made elsewhere leaves the reader where it is.
class YearCalendarView : public QTableView
{
    Q_OBJECT

public:
    explicit YearCalendarView(YearCalendarModel *days, QWidget *parent = nullptr);

    // Puts the keys on the day, within the year shown.
    void setCurrentDate(QDate date);
    QDate currentDate() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    // The side of a day's cell for the room there is.
    int sideFor(int width) const;
    void fitDays();

    YearCalendarModel *m_days;
};
