#pragma once

#include <QTableView>

// A table of figures to read and copy: whole rows chosen, nothing edited, Ctrl+C copies the chosen
// rows as tab-separated lines. Its current cell is told to a screen reader only while the table
// has the keyboard focus: Qt 6.4's table tells it whenever the current cell moves, which took a
// screen reader away from the chart that moved it.
class ReadingTableView : public QTableView
{
    Q_OBJECT

public:
    explicit ReadingTableView(QWidget *parent = nullptr);

    // The chosen rows as tab-separated lines, the column titles first.
    QString selectedText() const;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
};
