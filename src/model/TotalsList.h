#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The weekly totals: text entries, oldest first, as "cfig.vtz" keeps them. Any text may stand here
// (the file may have been edited); only taking an entry off the running total needs a number.
class TotalsList : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TotalsList(QObject *parent = nullptr);

    QStringList entries() const { return m_entries; }
    // Replaces all entries at once, as start-up reads them.
    void setEntries(const QStringList &entries);
    QString entry(int row) const { return m_entries.value(row); }
    void append(const QString &entry);
    // The entry goes in at row, which is kept within the list.
    void insert(int row, const QString &entry);
    void removeAt(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_entries;
};
