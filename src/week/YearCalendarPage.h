#pragma once

#include <QWidget>

class ItemTally;
class QComboBox;
class QLabel;
class QSpinBox;
class YearCalendarModel;
class YearCalendarView;
class YearLegend;

// A year at a glance: the calendar of one year for one item or a whole sheet, with the choice of
// both above it, a line that tells the year, and the squares' legend.
class YearCalendarPage : public QWidget
{
    Q_OBJECT

public:
    explicit YearCalendarPage(QWidget *parent = nullptr);

    // The counted weeks and their items: the choices follow them, keeping what was chosen.
    void setCounted(const ItemTally &tally);
    // Shows or hides the sign that the weeks are being counted.
    void setCounting(bool counting);

    YearCalendarModel *days() const { return m_days; }
    YearCalendarView *calendar() const { return m_calendar; }

private:
    QWidget *buildChoices();
    void subjectChosen();
    void yearChosen(int year);
    void showSummary();

    YearCalendarModel *m_days;
    QComboBox *m_subject;
    QSpinBox *m_year;
    QLabel *m_status;
    QLabel *m_summary;
    YearCalendarView *m_calendar;
    YearLegend *m_legend;
};
