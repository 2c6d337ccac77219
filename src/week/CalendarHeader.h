#pragma once

#include <QHeaderView>

// The year calendar's titles, flat on the calendar's base: the days' names beside the rows, and
// each month's name over the week that holds its first day, running on over the weeks after it.
class CalendarHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit CalendarHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
