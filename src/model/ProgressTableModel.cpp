#include "ProgressTableModel.h"

#include "model/ItemProgressModel.h"
#include "model/ScoreText.h"
#include "model/WeekScore.h"

#include <QDateTime>
#include <QLocale>

#include <deque>

namespace {

using Status = ArchivedWeek::Status;

constexpr int DaysPerWeek = 7;

bool addsToTheRunningTotal(const WeekProgress::ScorePoint &point)
{
    return point.score && (point.date.isNull() || point.status == Status::Kept);
}

// A running mean over the last few values put in.
class MovingMean
{
public:
    void add(QDate week, qint64 value)
    {
        m_values.push_back({week, value});
        m_sum += value;
    }
    // Drops the values of weeks before the given Monday, or all but the last count values.
    void keepFrom(QDate monday)
    {
        while (!m_values.empty() && m_values.front().first < monday)
            drop();
    }
    void keepLast(size_t count)
    {
        while (m_values.size() > count)
            drop();
    }
    double mean() const { return m_values.empty() ? 0.0 : double(m_sum) / double(m_values.size()); }

private:
    void drop()
    {
        m_sum -= m_values.front().second;
        m_values.pop_front();
    }
    std::deque<std::pair<QDate, qint64>> m_values;
    qint64 m_sum = 0;
};

// Each week's average, in one pass: dated weeks over the calendar weeks up to theirs, undated ones
// over the undated weeks up to theirs.
QList<double> averagesOf(const QList<WeekProgress::ScorePoint> &points)
{
    QList<double> averages(points.size());
    MovingMean dated;
    MovingMean undated;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const WeekProgress::ScorePoint &point = points.at(i);
        if (point.date.isNull()) {
            if (point.score) {
                undated.add(QDate(), *point.score);
                undated.keepLast(ProgressTableModel::AverageWeeks);
            }
            averages[i] = undated.mean();
        } else {
            const QDate monday = WeekProgress::weekOf(point.date);
            dated.add(monday, point.score.value_or(0));
            dated.keepFrom(monday.addDays(-DaysPerWeek * (ProgressTableModel::AverageWeeks - 1)));
            averages[i] = dated.mean();
        }
    }
    return averages;
}

QString plainNumber(double value)
{
    return QString::number(qRound64(value));
}

// "14 to 20 December 2026", "30 November to 6 December 2026", "28 December 2026 to 3 January 2027".
QString weekDates(QDate monday)
{
    const QLocale locale;
    const QDate sunday = monday.addDays(DaysPerWeek - 1);
    const QString first = monday.year() != sunday.year() ? QStringLiteral("d MMMM yyyy")
        : monday.month() != sunday.month()               ? QStringLiteral("d MMMM")
                                                         : QStringLiteral("d");
    return ProgressTableModel::tr("%1 to %2").arg(locale.toString(monday, first),
                                                  locale.toString(sunday, QStringLiteral("d MMMM yyyy")));
}

// "Healthy Food 180, Indulgences -60, Exercises 0"
QString sheetPointsText(const WeekProgress::ScorePoint &point)
{
    QStringList parts;
    for (WeekBook::Sheet sheet : WeekBook::Sheets)
        parts << ProgressTableModel::tr("%1 %2").arg(ItemProgressModel::sheetName(sheet)).arg(*point.points(sheet));
    return parts.join(QStringLiteral(", "));
}

} // namespace

ProgressTableModel::ProgressTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ProgressTableModel::setWeeks(const QList<WeekProgress::ScorePoint> &points, qint32 runningTotal, QDate today)
{
    beginResetModel();
    m_today = today;
    m_all.clear();
    // The running total after each week, counted back from where it stands now: a total edited by
    // hand or begun at another figure stays the program's own.
    qint32 after = runningTotal;
    QList<qint32> afterEach(points.size());
    for (qsizetype i = points.size() - 1; i >= 0; --i) {
        afterEach[i] = after;
        if (addsToTheRunningTotal(points.at(i)))
            after = subtractFromTotal(after, *points.at(i).score);
    }
    const QList<double> averages = averagesOf(points);
    int undated = 0;
    for (qsizetype i = 0; i < points.size(); ++i)
        m_all.append({points.at(i), points.at(i).date.isNull() ? ++undated : 0, afterEach.at(i), averages.at(i)});
    choose();
    endResetModel();
}

void ProgressTableModel::setRange(Range range)
{
    if (range == m_range)
        return;
    beginResetModel();
    m_range = range;
    choose();
    endResetModel();
}

void ProgressTableModel::choose()
{
    if (m_range == Range::Everything) {
        m_shown = m_all;
        return;
    }
    // The weeks of the last 12 or 52 calendar weeks, this one included; undated weeks are older.
    const QDate from = rangeStart();
    m_shown.clear();
    for (const Row &row : std::as_const(m_all)) {
        if (!row.point.date.isNull() && row.point.date >= from)
            m_shown.append(row);
    }
}

int ProgressTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int ProgressTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

ProgressTableModel::Week ProgressTableModel::weekOf(const Row &row) const
{
    Week week;
    const WeekProgress::ScorePoint &point = row.point;
    week.dated = !point.date.isNull();
    week.monday = week.dated ? WeekProgress::weekOf(point.date) : QDate();
    week.score = point.score.value_or(0);
    if (point.marks) {
        std::array<qint32, 3> points{};
        for (WeekBook::Sheet sheet : WeekBook::Sheets)
            points[size_t(sheet)] = *point.points(sheet);
        week.points = points;
    }
    week.runningTotal = row.runningTotal;
    week.average = row.average;
    QString said;
    if (week.dated) {
        said = tr("Week of %1, calculated %2: score %3")
                   .arg(weekDates(week.monday), QLocale().toString(point.date, QStringLiteral("dddd d MMMM yyyy")),
                        scoreText(week.score));
        if (point.status == Status::NotKept)
            said += tr(", not added to the totals");
    } else {
        said = tr("Undated week %1: score %2")
                   .arg(row.undatedNumber)
                   .arg(point.score ? scoreText(*point.score) : tr("not a number"));
    }
    if (point.marks)
        said += tr("; %1").arg(sheetPointsText(point));
    said += tr("; average of %n weeks %1", nullptr, AverageWeeks).arg(plainNumber(week.average));
    week.spoken = said + tr("; running total %1").arg(scoreText(row.runningTotal));
    return week;
}

QDate ProgressTableModel::rangeStart() const
{
    const int weeks = m_range == Range::Last12Weeks ? 12 : 52;
    return WeekProgress::weekOf(m_today).addDays(-DaysPerWeek * (weeks - 1));
}

QDate ProgressTableModel::shownFrom() const
{
    for (const Row &row : m_shown) {
        if (!row.point.date.isNull())
            return m_range == Range::Everything ? WeekProgress::weekOf(row.point.date) : rangeStart();
    }
    return QDate();
}

// The week before the current one, or a later week calculated: the current week shows once it has
// its Calculate, not as a week without one before it is over.
QDate ProgressTableModel::shownTo() const
{
    QDate last;
    for (const Row &row : m_shown) {
        if (!row.point.date.isNull())
            last = std::max(last, WeekProgress::weekOf(row.point.date));
    }
    return last.isNull() ? last : std::max(last, WeekProgress::weekOf(m_today).addDays(-DaysPerWeek));
}

QList<ProgressTableModel::Week> ProgressTableModel::shownWeeks() const
{
    QList<Week> weeks;
    weeks.reserve(m_shown.size());
    for (const Row &row : m_shown)
        weeks.append(weekOf(row));
    return weeks;
}

QVariant ProgressTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const Row &row = m_shown.at(index.row());
    if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
        if (index.column() == WeekColumn)
            return weekOf(row).spoken;
        return QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return index.column() == WeekColumn ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case WeekColumn:
        return row.point.date.isNull()
            ? tr("Undated %1").arg(row.undatedNumber)
            : QLocale().toString(QDateTime(row.point.date, row.point.time), QLocale::ShortFormat);
    case ScoreColumn:
        return row.point.score ? scoreText(*row.point.score) : tr("not a number");
    case RunningTotalColumn:
        return scoreText(row.runningTotal);
    }
    return QVariant();
}

QVariant ProgressTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case WeekColumn:
        return tr("Calculated");
    case ScoreColumn:
        return tr("Score");
    case RunningTotalColumn:
        return tr("Running total");
    }
    return QVariant();
}
