#pragma once

#include "model/WeekProgress.h"

#include <QAbstractTableModel>

// Each item of each sheet and how it went: the days it was marked over the last 4, 12 and 52
// weeks, and its current and longest streak of weeks with a mark, in weeks. Sorted by a view's
// proxy, so every figure sorts as a number. Each cell tells a screen reader its column's name with
// its value, and an indulgence's streak is told as the run it is.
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

    // What the columns sort by: the sheets in their order, the figures as numbers, names as shown.
    static constexpr int SortRole = Qt::UserRole;
    // True for a figure that is bad news: an indulgence's streak.
    static constexpr int CautionRole = Qt::UserRole + 1;

    explicit ItemProgressModel(QObject *parent = nullptr);

    void setItems(const QList<WeekProgress::ItemProgress> &items);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString sheetName(WeekBook::Sheet sheet);
    // "1 week", "3 weeks".
    static QString weeksText(int weeks);

private:
    QVariant figure(const WeekProgress::ItemProgress &item, int column) const;
    QString spokenTitle(const WeekProgress::ItemProgress &item, int column) const;

    QList<WeekProgress::ItemProgress> m_items;
};
