#include "TotalsList.h"

#include <algorithm>

TotalsList::TotalsList(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TotalsList::setEntries(const QStringList &entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

void TotalsList::append(const QString &entry)
{
    const int row = int(m_entries.size());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.append(entry);
    endInsertRows();
}

void TotalsList::insert(int row, const QString &entry)
{
    row = std::clamp(row, 0, int(m_entries.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(row, entry);
    endInsertRows();
}

void TotalsList::removeAt(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.removeAt(row);
    endRemoveRows();
}

int TotalsList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant TotalsList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_entries.at(index.row());
    return QVariant();
}
