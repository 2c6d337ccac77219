/*
 * Lays one year out as a grid of days and answers a view's questions about its cells. The setters
 * store their input and call recount(), which caches the year's days and the highest count among
 * them. dateAt() turns a cell into a date, from which state, level, text and flags follow.
 * firstMonday() anchors the way from cell to date and back.
 */
#include "YearCalendarModel.h"

#include "model/Clock.h"
#include "model/ItemProgressModel.h"
#include "model/SheetTableModel.h"

#include <QLocale>

#include <algorithm>

namespace {

constexpr int DaysPerWeek = 7;

} // namespace

YearCalendarModel::YearCalendarModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_today(Clock::now().date())
    , m_year(m_today.year())
{
    recount();
}

void YearCalendarModel::setWeeks(const QList<ArchivedWeek> &weeks, const QList<std::pair<QDate, int>> &calendar,
                                 QDate today)
{
    m_weeks = weeks;
    m_calendar = calendar;
    m_today = today;
    recount();
    // The columns hang on the year alone, which stays the same here, so announcing new contents is
    // enough and no reset is needed.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void YearCalendarModel::setSubject(WeekBook::Sheet sheet, const std::optional<QString> &item)
{
    if (sheet == m_sheet && item == m_item)
        return;
    m_sheet = sheet;
    m_item = item;
    recount();
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void YearCalendarModel::setYear(int year)
{
    if (year == m_year)
        return;
    // Another year has other columns.
    beginResetModel();
    // Both the new year and its days must be in place before the reset ends, since a view reads
    // the model again then.
    m_year = year;
    recount();
    endResetModel();
}

// Must follow every change of weeks, calendar, subject or year, or the lookups by date would read
// stale days.
void YearCalendarModel::recount()
{
    m_days = WeekProgress::yearDays(m_weeks, m_calendar, m_sheet, m_item, m_year);
    m_most = 0;
    for (const WeekProgress::DayMarks &day : std::as_const(m_days))
        m_most = std::max(m_most, day.marked);
}

QString YearCalendarModel::subjectName() const
{
    return m_item ? *m_item : ItemProgressModel::sheetName(m_sheet);
}

// Often a day of the year before: for 2026 it is 29 December 2025.
QDate YearCalendarModel::firstMonday() const
{
    return WeekProgress::weekOf(QDate(m_year, 1, 1));
}

QDate YearCalendarModel::dateAt(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QDate();
    const QDate date = firstMonday().addDays(qint64(index.column()) * DaysPerWeek + index.row());
    return date.year() == m_year ? date : QDate();
}

QModelIndex YearCalendarModel::indexOf(QDate date) const
{
    if (!date.isValid() || date.year() != m_year)
        return QModelIndex();
    // 3 March 2026 is 64 days after 29 December 2025: row 64 % 7 = 1, a Tuesday, and column 64 / 7
    // = 9.
    const qint64 days = firstMonday().daysTo(date);
    return index(int(days % DaysPerWeek), int(days / DaysPerWeek));
}

YearCalendarModel::DayState YearCalendarModel::stateOf(QDate date) const
{
    // Tested first, so a day to come is told as such even when its week has a Calculate. The
    // lookup below counts from 1 January, so the date must lie in m_year.
    if (date > m_today)
        return DayState::ToCome;
    const WeekProgress::DayMarks &day = m_days.at(QDate(m_year, 1, 1).daysTo(date));
    if (!day.calculated)
        return DayState::NotCalculated;
    return day.marked > 0 ? DayState::Marked : DayState::NotMarked;
}

QString YearCalendarModel::dayText(QDate date) const
{
    QString state;
    switch (stateOf(date)) {
    case DayState::ToCome:
        state = tr("to come");
        break;
    case DayState::NotCalculated:
        state = tr("no Calculate that week");
        break;
    case DayState::NotMarked:
        state = m_item ? tr("not marked") : tr("nothing marked");
        break;
    case DayState::Marked: {
        const int marked = m_days.at(QDate(m_year, 1, 1).daysTo(date)).marked;
        state = m_item ? tr("marked") : marked == 1 ? tr("1 item marked") : tr("%1 items marked").arg(marked);
        break;
    }
    }
    // One arg() call fills all three places at once, so a "%2" within an item's name stays as it
    // is.
    return tr("%1, %2, %3").arg(subjectName(), QLocale().toString(date, QStringLiteral("dddd d MMMM yyyy")), state);
}

QString YearCalendarModel::summary() const
{
    const QDate first(m_year, 1, 1);
    int days = 0;
    for (qsizetype at = 0; at < m_days.size(); ++at)
        days += stateOf(first.addDays(at)) == DayState::Marked;
    const QString dayCount = days == 1 ? tr("1 day") : tr("%1 days").arg(days);
    return m_item ? tr("%1: marked on %2 of %3").arg(subjectName(), dayCount).arg(m_year)
                  : tr("%1: something marked on %2 of %3").arg(subjectName(), dayCount).arg(m_year);
}

int YearCalendarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : DaysPerWeek;
}

int YearCalendarModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // For 2026 the Mondays run from 29 December 2025 to 28 December 2026: 364 / 7 + 1 = 53
    // columns.
    return int(firstMonday().daysTo(WeekProgress::weekOf(QDate(m_year, 12, 31))) / DaysPerWeek) + 1;
}

QVariant YearCalendarModel::data(const QModelIndex &index, int role) const
{
    const QDate date = dateAt(index);
    if (!date.isValid())
        return QVariant();
    switch (role) {
    case StateRole:
        return int(stateOf(date));
    case LevelRole: {
        if (stateOf(date) != DayState::Marked)
            return 0;
        const int marked = m_days.at(QDate(m_year, 1, 1).daysTo(date)).marked;
        // Rounded up, so that even one marked item shows: with a most of 6, 1 gives 9 / 6 = 1, 3
        // gives 17 / 6 = 2 and 6 gives 4. A Marked day has at least one mark, so m_most is not 0
        // here.
        return m_item ? Levels : (Levels * marked + m_most - 1) / m_most;
    }
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return dayText(date);
    }
    return QVariant();
}

QVariant YearCalendarModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= DaysPerWeek)
            return QVariant();
        if (role == Qt::DisplayRole)
            return SheetTableModel::dayName(section).left(3);
        if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
            return SheetTableModel::dayName(section);
        return QVariant();
    }
    if (role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QVariant();
    // A month's name over the week that holds its first day.
    const QDate sunday = firstMonday().addDays(qint64(section) * DaysPerWeek + DaysPerWeek - 1);
    // A Sunday dated 1 to 7 has the 1st in its week: column 4 of 2026 ends on 1 February and gets
    // that name. The last column ends on 3 January 2027, and the year test keeps a second January
    // off it.
    return sunday.day() <= DaysPerWeek && sunday.year() == m_year
        ? QLocale().monthName(sunday.month(), QLocale::ShortFormat)
        : QVariant();
}

Qt::ItemFlags YearCalendarModel::flags(const QModelIndex &index) const
{
    return dateAt(index).isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
