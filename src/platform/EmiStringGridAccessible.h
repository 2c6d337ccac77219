#pragma once

#include <QAccessibleWidget>
#include <QHash>

class TEmiStringGrid;

// What a screen reader hears of a week sheet: a table whose cells name their item (the row's
// title), their day (the column's title) and whether they are marked.
class TEmiStringGridAccessible : public QAccessibleWidget
{
public:
    explicit TEmiStringGridAccessible(QWidget *grid);
    ~TEmiStringGridAccessible() override;

    // Installs the factory that gives every string grid this interface; safe to call more than once.
    static void install();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // The spoken text of one cell, e.g. "Salmon, TUE, marked".
    static QString cellText(const TEmiStringGrid *grid, int col, int row);

private:
    TEmiStringGrid *grid() const;

    mutable QHash<int, QAccessible::Id> m_cells;
};
