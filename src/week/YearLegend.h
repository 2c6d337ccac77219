#pragma once

#include "model/WeekBook.h"

#include <QWidget>

// What the year calendar's squares mean, each drawn as the calendar draws it, with its name:
// marked, not marked, no Calculate that week.
class YearLegend : public QWidget
{
    Q_OBJECT

public:
    explicit YearLegend(QWidget *parent = nullptr);

    void setSheet(WeekBook::Sheet sheet);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList names() const;
    int side() const;

    WeekBook::Sheet m_sheet = WeekBook::Sheet::Health;
};
