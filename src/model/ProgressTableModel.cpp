#include "ProgressTableModel.h"

#include "model/ScoreText.h"
#include "model/WeekScore.h"

#include <QDateTime>
#include <QLocale>

namespace {

using Status = ArchivedWeek::Status;

bool addsToTheRunningTotal(const WeekProgress::ScorePoint &point)
{
    return point.score && (point.date.isNull() || point.status == Status::Kept);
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
    int undated = 0;
    for (qsizetype i = 0; i < points.size(); ++i)
        m_all.append({points.at(i), points.at(i).date.isNull() ? ++undated : 0, afterEach.at(i)});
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
    const int weeks = m_range == Range::Last12Weeks ? 12 : 52;
    const QDate from = WeekProgress::weekOf(m_today).addDays(-7 * (weeks - 1));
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
    week.score = point.score.value_or(0);
    week.runningTotal = row.runningTotal;
    const QString score = point.score ? scoreText(*point.score) : tr("not a number");
    if (week.dated) {
        const QLocale locale;
        week.label = locale.toString(point.date, QStringLiteral("d MMM yy"));
        QString notKept;
        if (point.status == Status::NotKept)
            notKept = tr(", not added to the totals");
        week.spoken
            = tr("Calculated %1: score %2%3, running total %4")
                  .arg(locale.toString(point.date, QLocale::LongFormat), score, notKept, scoreText(row.runningTotal));
    } else {
        week.label = tr("Undated %1").arg(row.undatedNumber);
        week.spoken = tr("Undated week %1: score %2, running total %3")
                          .arg(row.undatedNumber)
                          .arg(score, scoreText(row.runningTotal));
    }
    return week;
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
