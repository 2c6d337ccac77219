#include "ItemProgressModel.h"

ItemProgressModel::ItemProgressModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ItemProgressModel::setItems(const QList<WeekProgress::ItemProgress> &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

QString ItemProgressModel::sheetName(WeekBook::Sheet sheet)
{
    switch (sheet) {
    case WeekBook::Sheet::Health:
        return tr("Healthy Food");
    case WeekBook::Sheet::Indulgence:
        return tr("Indulgences");
    case WeekBook::Sheet::Exercise:
        return tr("Exercises");
    }
    return QString();
}

int ItemProgressModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int ItemProgressModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

namespace {

struct ColumnTexts
{
    const char *title;
    const char *description; // the header's hint
    const char *spoken; // before each cell's value
};

const ColumnTexts columnTexts[] = {
    {QT_TRANSLATE_NOOP("ItemProgressModel", "Sheet"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "The sheet the item is on"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "Sheet")},
    {QT_TRANSLATE_NOOP("ItemProgressModel", "Item"), QT_TRANSLATE_NOOP("ItemProgressModel", "The item's name"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "Item")},
    {QT_TRANSLATE_NOOP("ItemProgressModel", "Days, 4 weeks"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "Days marked in the last 4 weeks"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "Days marked in the last 4 weeks")},
    {QT_TRANSLATE_NOOP("ItemProgressModel", "Days, 12 weeks"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "Days marked in the last 12 weeks"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "Days marked in the last 12 weeks")},
    {QT_TRANSLATE_NOOP("ItemProgressModel", "Days, 52 weeks"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "Days marked in the last 52 weeks"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "Days marked in the last 52 weeks")},
    {QT_TRANSLATE_NOOP("ItemProgressModel", "Streak"),
     QT_TRANSLATE_NOOP("ItemProgressModel",
                       "Weeks in a row with a mark, up to the last week counted; for an indulgence, a run to break"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "Weeks in a row with a mark, up to the last")},
    {QT_TRANSLATE_NOOP("ItemProgressModel", "Longest streak"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "The most weeks in a row with a mark; for an indulgence, its longest run"),
     QT_TRANSLATE_NOOP("ItemProgressModel", "The most weeks in a row with a mark")},
};
static_assert(std::size(columnTexts) == ItemProgressModel::ColumnCount);

bool isStreak(int column)
{
    return column == ItemProgressModel::CurrentStreakColumn || column == ItemProgressModel::LongestStreakColumn;
}

} // namespace

QString ItemProgressModel::weeksText(int weeks)
{
    return weeks == 1 ? tr("1 week") : tr("%1 weeks").arg(weeks);
}

QVariant ItemProgressModel::figure(const WeekProgress::ItemProgress &item, int column) const
{
    switch (column) {
    case SheetColumn:
        return sheetName(item.sheet);
    case ItemColumn:
        return item.name;
    case Days4Column:
        return item.daysIn4Weeks;
    case Days12Column:
        return item.daysIn12Weeks;
    case Days52Column:
        return item.daysIn52Weeks;
    case CurrentStreakColumn:
        return item.currentStreak;
    case LongestStreakColumn:
        return item.longestStreak;
    }
    return QVariant();
}

// A run of weeks with an indulgence is said as what it is.
QString ItemProgressModel::spokenTitle(const WeekProgress::ItemProgress &item, int column) const
{
    if (item.sheet == WeekBook::Sheet::Indulgence && column == CurrentStreakColumn)
        return tr("Weeks in a row with this indulgence, up to the last");
    if (item.sheet == WeekBook::Sheet::Indulgence && column == LongestStreakColumn)
        return tr("The most weeks in a row with this indulgence");
    return tr(columnTexts[column].spoken);
}

QVariant ItemProgressModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const WeekProgress::ItemProgress &item = m_items.at(index.row());
    const int column = index.column();
    const QVariant value = figure(item, column);
    const bool caution = isStreak(column) && item.sheet == WeekBook::Sheet::Indulgence && value.toInt() > 0;
    // The figure as said after its column's name, the streaks in weeks.
    const QString said = isStreak(column) ? weeksText(value.toInt()) : value.toString();
    switch (role) {
    case Qt::TextAlignmentRole:
        return column >= Days4Column ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case SortRole:
        // The sheets sort in their own order, as the window shows them.
        return column == SheetColumn ? QVariant(int(item.sheet)) : value;
    case CautionRole:
        return caution;
    case Qt::DisplayRole:
        if (caution)
            return value.toInt() == 1 ? tr("1 week indulged") : tr("%1 weeks indulged").arg(value.toInt());
        return isStreak(column) ? QVariant(said) : value;
    case Qt::ToolTipRole:
        if (column < Days4Column)
            return QVariant();
        [[fallthrough]];
    case Qt::AccessibleTextRole:
        return tr("%1: %2").arg(spokenTitle(item, column), said);
    }
    return QVariant();
}

QVariant ItemProgressModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return tr(columnTexts[section].title);
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
        return tr(columnTexts[section].description);
    return QVariant();
}
