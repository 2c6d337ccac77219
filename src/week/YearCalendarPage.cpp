/*
 * Shows one year as a calendar for a chosen sheet or item, with a summary above and a legend
 * below. The two choices drive YearCalendarModel, which the view draws and the summary is read
 * from. Figures arrive through setCounted, which rebuilds the list of choices, keeps the user's
 * choice if it can and widens the range of years. Whatever changes the subject or the year ends in
 * showSummary, so the text follows the calendar.
 */
#include "YearCalendarPage.h"

#include "model/Clock.h"
#include "model/ItemProgressModel.h"
#include "model/ItemTally.h"
#include "model/YearCalendarModel.h"
#include "week/WeekKeys.h"
#include "week/YearCalendarView.h"
#include "week/YearLegend.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// What an entry of the choice stands for: a sheet, and an item's name or none for the whole sheet.
constexpr int SheetRole = Qt::UserRole;
// Left unset on a sheet's own entry; the invalid value is how subjectChosen tells a whole sheet
// from an item.
constexpr int ItemRole = Qt::UserRole + 1;

} // namespace

YearCalendarPage::YearCalendarPage(QWidget *parent)
    : QWidget(parent)
    , m_days(new YearCalendarModel(this))
{
    setObjectName(QStringLiteral("yearPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildChoices());
    m_status = new QLabel(tr("Counting the weeks…"), this);
    m_status->setObjectName(QStringLiteral("countingStatus"));
    m_status->hide();
    layout->addWidget(m_status);
    m_summary = new QLabel(this);
    // It names the item chosen, whose name comes from a data file.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setObjectName(QStringLiteral("yearSummary"));
    layout->addWidget(m_summary);
    m_calendar = new YearCalendarView(m_days, this);
    m_calendar->setObjectName(QStringLiteral("yearCalendar"));
    m_calendar->setAccessibleName(tr("Year at a glance"));
    layout->addWidget(m_calendar);
    m_legend = new YearLegend(this);
    layout->addWidget(m_legend);
    layout->addStretch(1);
    setFocusProxy(m_calendar);

    // addItem stores its data under Qt::UserRole, which is SheetRole. The signals are connected
    // only further down, so filling the list doesn't call subjectChosen.
    for (WeekBook::Sheet sheet : WeekBook::Sheets)
        m_subject->addItem(tr("All of %1").arg(ItemProgressModel::sheetName(sheet)), int(sheet));
    // Holds just the model's year until setCounted knows which years have weeks.
    m_year->setRange(m_days->year(), m_days->year());
    m_year->setValue(m_days->year());
    connect(m_subject, &QComboBox::currentIndexChanged, this, &YearCalendarPage::subjectChosen);
    connect(m_year, &QSpinBox::valueChanged, this, &YearCalendarPage::yearChosen);
    m_calendar->setCurrentDate(Clock::now().date());
    showSummary();
}

QWidget *YearCalendarPage::buildChoices()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_subject = new QComboBox(row);
    m_subject->setObjectName(QStringLiteral("yearSubject"));
    // Names run to a hundred characters: the choice keeps a width that leaves the window its size.
    m_subject->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_subject->setMinimumContentsLength(28);
    using WeekKeys::Key;
    // Takes the colon off the end: "Calendar of:" is read as "Calendar of". A translation has to
    // end in one such character too, or it loses a letter.
    m_subject->setAccessibleName(WeekKeys::name(Key::CalendarOf).chopped(1));
    auto *subjectLabel = new QLabel(WeekKeys::text(Key::CalendarOf), row);
    // The buddy makes the label's Alt key move the focus to the choice.
    subjectLabel->setBuddy(m_subject);
    // Read without the mnemonic's "&".
    subjectLabel->setAccessibleName(m_subject->accessibleName());
    m_year = new QSpinBox(row);
    m_year->setObjectName(QStringLiteral("yearChoice"));
    m_year->setAccessibleName(WeekKeys::name(Key::CalendarYear).chopped(1));
    auto *yearLabel = new QLabel(WeekKeys::text(Key::CalendarYear), row);
    yearLabel->setBuddy(m_year);
    yearLabel->setAccessibleName(m_year->accessibleName());
    layout->addWidget(subjectLabel);
    layout->addWidget(m_subject);
    layout->addSpacing(fontMetrics().averageCharWidth() * 2);
    layout->addWidget(yearLabel);
    layout->addWidget(m_year);
    layout->addStretch(1);
    return row;
}

void YearCalendarPage::setCounted(const ItemTally &tally)
{
    const QList<std::pair<QDate, int>> &calendar = tally.calendar();
    const int thisYear = tally.today().year();
    // Takes the calendar's first and last entries as its earliest and latest, so it relies on
    // their being in order of date. Today's year is always offered: weeks from 2022 to 2023 with
    // today in 2024 give 2022 to 2024.
    const int firstYear = calendar.isEmpty() ? thisYear : std::min(thisYear, calendar.constFirst().first.year());
    const int lastYear = calendar.isEmpty() ? thisYear : std::max(thisYear, calendar.constLast().first.year());
    m_days->setWeeks(tally.weeks(), calendar, tally.today());

    // The same choice again where it is still offered.
    const QVariant sheet = m_subject->currentData(SheetRole);
    const QVariant item = m_subject->currentData(ItemRole);
    // clear() and the first addItem change the current entry, and each change would call
    // subjectChosen on a half-built list. The old choice is read above, before clear() loses it,
    // and subjectChosen is called once by hand below.
    const QSignalBlocker quiet(m_subject);
    m_subject->clear();
    for (WeekBook::Sheet each : WeekBook::Sheets)
        m_subject->addItem(tr("All of %1").arg(ItemProgressModel::sheetName(each)), int(each));
    for (const WeekProgress::ItemProgress &progress : tally.items()) {
        m_subject->addItem(tr("%1 (%2)").arg(progress.name, ItemProgressModel::sheetName(progress.sheet)),
                           int(progress.sheet));
        m_subject->setItemData(m_subject->count() - 1, progress.name, ItemRole);
    }
    // Falls back to the first entry, a whole sheet, when the old item is no longer listed. Sheet
    // and item must both match, as two sheets may hold an item of the same name.
    int chosen = 0;
    for (int entry = 0; entry < m_subject->count(); ++entry) {
        if (m_subject->itemData(entry, SheetRole) == sheet && m_subject->itemData(entry, ItemRole) == item)
            chosen = entry;
    }
    m_subject->setCurrentIndex(chosen);
    subjectChosen();
    // m_year isn't blocked: if its year lies outside the new range, the spin box moves to the
    // nearest end and yearChosen follows.
    m_year->setRange(firstYear, lastYear);
}

void YearCalendarPage::setCounting(bool counting)
{
    m_status->setVisible(counting);
}

void YearCalendarPage::subjectChosen()
{
    const auto sheet = WeekBook::Sheet(m_subject->currentData(SheetRole).toInt());
    const QVariant item = m_subject->currentData(ItemRole);
    // No item name means the whole sheet.
    m_days->setSubject(sheet, item.isValid() ? std::optional<QString>(item.toString()) : std::nullopt);
    m_legend->setSheet(sheet);
    showSummary();
}

// The same day of the year chosen, as near as it has one.
void YearCalendarPage::yearChosen(int year)
{
    const QDate day = m_calendar->currentDate();
    m_days->setYear(year);
    const QDate first(year, day.month(), 1);
    // 29 February 2024 becomes 28 February in 2023, as min(29, 28) is 28. Without the limit the
    // date would be invalid.
    m_calendar->setCurrentDate(QDate(year, day.month(), std::min(day.day(), first.daysInMonth())));
    showSummary();
}

// The calendar carries the same text as its description, so a screen reader has it without leaving
// the calendar.
void YearCalendarPage::showSummary()
{
    m_summary->setText(m_days->summary());
    m_calendar->setAccessibleDescription(m_days->summary());
}
