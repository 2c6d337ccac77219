#include "EmiStringGridAccessible.h"

#include "EmiStringGrid.h"
#include "model/WeekScore.h"

#include <QPointer>

namespace {

class CellAccessible : public QAccessibleInterface
{
public:
    CellAccessible(TEmiStringGrid *grid, int col, int row)
        : m_grid(grid)
        , m_col(col)
        , m_row(row)
    {
    }

    bool isValid() const override { return m_grid && m_col < m_grid->colCount() && m_row < m_grid->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override
    {
        return m_col == 0 ? QAccessible::RowHeader : m_row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name)
            return TEmiStringGridAccessible::cellText(m_grid, m_col, m_row);
        if (t == QAccessible::Value)
            return m_grid->cell(m_col, m_row);
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = m_grid->cellRect(m_col, m_row);
        return QRect(m_grid->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = m_col > 0 && m_row > 0;
        s.checkable = s.selectable;
        s.checked = isValid() && m_grid->cell(m_col, m_row) == MarkText;
        s.invisible = !isValid() || !m_grid->viewport()->rect().intersects(m_grid->cellRect(m_col, m_row));
        return s;
    }

private:
    QPointer<TEmiStringGrid> m_grid;
    int m_col;
    int m_row;
};

QAccessibleInterface *gridFactory(const QString &, QObject *object)
{
    if (auto *grid = qobject_cast<TEmiStringGrid *>(object))
        return new TEmiStringGridAccessible(grid);
    return nullptr;
}

} // namespace

TEmiStringGridAccessible::TEmiStringGridAccessible(QWidget *grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
}

TEmiStringGridAccessible::~TEmiStringGridAccessible()
{
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

void TEmiStringGridAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

TEmiStringGrid *TEmiStringGridAccessible::grid() const
{
    return static_cast<TEmiStringGrid *>(widget());
}

int TEmiStringGridAccessible::childCount() const
{
    return grid()->colCount() * grid()->rowCount();
}

QAccessibleInterface *TEmiStringGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    auto it = m_cells.constFind(index);
    if (it == m_cells.cend()) {
        const int cols = grid()->colCount();
        auto *cell = new CellAccessible(grid(), index % cols, index / cols);
        it = m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    }
    return QAccessible::accessibleInterface(*it);
}

int TEmiStringGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    return -1;
}

QAccessibleInterface *TEmiStringGridAccessible::childAt(int x, int y) const
{
    const QPoint cell = grid()->cellAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
    if (cell.x() < 0 || cell.y() < 0)
        return nullptr;
    return child(cell.y() * grid()->colCount() + cell.x());
}

QString TEmiStringGridAccessible::cellText(const TEmiStringGrid *grid, int col, int row)
{
    const QString text = grid->cell(col, row);
    if (col == 0 || row == 0)
        return text.trimmed().isEmpty() ? QStringLiteral("empty title") : text;
    const QString item = grid->cell(0, row).trimmed();
    const QString day = grid->cell(col, 0).trimmed();
    QString state;
    if (text == MarkText)
        state = QStringLiteral("marked");
    else if (text.trimmed().isEmpty())
        state = QStringLiteral("not marked");
    else
        state = text;
    return QStringLiteral("%1, %2, %3").arg(item.isEmpty() ? QStringLiteral("row %1").arg(row + 1) : item,
                                            day.isEmpty() ? QStringLiteral("column %1").arg(col + 1) : day, state);
}
