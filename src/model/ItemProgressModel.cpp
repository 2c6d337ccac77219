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

QVariant ItemProgressModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const WeekProgress::ItemProgress &item = m_items.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Days4Column ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // The sheets sort in their own order, as the window shows them.
    if (role == SortRole && index.column() == SheetColumn)
        return int(item.sheet);
    if (role == SortRole)
        role = Qt::DisplayRole;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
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

QVariant ItemProgressModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const titles[][2] = {
        {QT_TR_NOOP("Sheet"), QT_TR_NOOP("The sheet the item is on")},
        {QT_TR_NOOP("Item"), QT_TR_NOOP("The item's name")},
        {QT_TR_NOOP("Days, 4 weeks"), QT_TR_NOOP("Days marked in the last 4 weeks")},
        {QT_TR_NOOP("Days, 12 weeks"), QT_TR_NOOP("Days marked in the last 12 weeks")},
        {QT_TR_NOOP("Days, 52 weeks"), QT_TR_NOOP("Days marked in the last 52 weeks")},
        {QT_TR_NOOP("Streak"), QT_TR_NOOP("Weeks in a row with a mark, up to the last one")},
        {QT_TR_NOOP("Longest streak"), QT_TR_NOOP("The most weeks in a row with a mark")},
    };
    if (section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return tr(titles[section][0]);
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
        return tr(titles[section][1]);
    return QVariant();
}
