#pragma once

#include "model/WeekProgress.h"

#include <QAbstractTableModel>

// Each item of each sheet and how it went: the days it was marked over the last 4, 12 and 52
// weeks, and its current and longest streak of weeks with a mark. Sorted by a view's proxy, so
// every number is a number to sort by.
class ItemProgressModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        SheetColumn,
        ItemColumn,
        Days4Column,
        Days12Column,
        Days52Column,
        CurrentStreakColumn,
        LongestStreakColumn,
        ColumnCount
    };

    // What the columns sort by: the sheets in their order, everything else as shown.
    static constexpr int SortRole = Qt::UserRole;

    explicit ItemProgressModel(QObject *parent = nullptr);

    void setItems(const QList<WeekProgress::ItemProgress> &items);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString sheetName(WeekBook::Sheet sheet);

private:
    QList<WeekProgress::ItemProgress> m_items;
};
