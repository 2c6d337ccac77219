#pragma once

#include "platform/Colors.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <functional>

class QKeyEvent;
class InplaceEditor;
class QLineEdit;
class QPainter;
class SheetData;

// A string grid with a title row and column, painting its cells itself. It keeps no cell text of its
// own: it shows one SheetData and forwards the cell, count, title and selection operations to it.
// Marking relies on the exact order of its events, so a press, a key and the wheel each run one
// fixed sequence (select-cell, move, editor, click, mouse-up).
class StringGrid : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(int ColCount READ colCount WRITE setColCount)
    Q_PROPERTY(int RowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(int FixedCols READ fixedCols WRITE setFixedCols)
    Q_PROPERTY(int FixedRows READ fixedRows WRITE setFixedRows)
    Q_PROPERTY(int DefaultColWidth READ defaultColWidth WRITE setDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ defaultRowHeight WRITE setDefaultRowHeight)
    Q_PROPERTY(int GridLineWidth READ gridLineWidth WRITE setGridLineWidth)
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(TColor FixedColor READ fixedColor WRITE setFixedColor)
    Q_PROPERTY(QStringList RowTitles READ rowTitles WRITE setRowTitles)
    Q_PROPERTY(QStringList ColTitles READ colTitles WRITE setColTitles)
    Q_PROPERTY(int Col READ col)
    Q_PROPERTY(int Row READ row)

public:
    explicit StringGrid(QWidget *parent = nullptr);

    SheetData &sheet() { return *m_sheet; }
    const SheetData &sheet() const { return *m_sheet; }
    // Shows another sheet's data, which stays its owner's; the grid's own goes.
    void setSheet(SheetData *sheet);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    // What the user types into a cell goes through the writer (typed: a run of typing in one
    // cell); without one it goes straight to the sheet.
    using CellWriter = std::function<void(int col, int row, const QString &text, bool typed)>;
    void setCellWriter(CellWriter writer) { m_writer = std::move(writer); }

    int colCount() const;
    int rowCount() const;
    void setColCount(int count);
    void setRowCount(int count);
    int fixedCols() const;
    int fixedRows() const;
    void setFixedCols(int count);
    void setFixedRows(int count);

    QStringList rowTitles() const;
    void setRowTitles(const QStringList &titles);
    QStringList colTitles() const;
    void setColTitles(const QStringList &titles);

    int col() const;
    int row() const;
    QRect selection() const;
    // No event, no scrolling and no change to the in-place editor.
    void setSelection(const QRect &rect);

    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int defaultColWidth() const { return m_defaultColWidth; }
    void setDefaultColWidth(int width);
    int defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int height);
    int gridLineWidth() const { return m_gridLineWidth; }
    void setGridLineWidth(int width);

    TColor color() const { return m_color; }
    void setColor(TColor color);
    TColor fixedColor() const { return m_fixedColor; }
    void setFixedColor(TColor color);

    int topRow() const;
    int leftCol() const;

    QLineEdit *inplaceEditor();
    bool isEditorOpen() const { return m_editorOpen; }
    QPoint editorCell() const { return m_editCell; }
    // Viewport coordinates of a cell that is at least partly on screen; an empty rectangle otherwise.
    QRect cellRect(int col, int row) const;
    // The cell under a viewport point: a line belongs to the cell before it; (-1, -1) for the
    // empty area beyond the last column or row.
    QPoint cellAt(const QPoint &pos) const;
    // A left click on a cell of the marking area, press and release, for those who cannot point
    // at it: the same events in the same order as the mouse gives them. Nothing elsewhere, nor
    // while the grid is hidden or disabled.
    void clickCell(int col, int row);

signals:
    void selectCell(int col, int row, bool &canSelect);
    void clicked();
    void doubleClicked();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void writeCell(const QPoint &cell, const QString &text);
    // One column or row on screen: its index, where it starts and how wide (high) it is.
    struct Span
    {
        int index;
        int pos;
        int size;
    };

    QList<Span> visibleCols() const;
    QList<Span> visibleRows() const;
    int fixedWidth() const;
    int fixedHeight() const;
    int fullyVisibleRows() const;
    int fullyVisibleCols() const;
    int maxTopRow() const;
    int maxLeftCol() const;
    bool isMarkingCell(const QPoint &cell) const;
    QPoint clampedToMarkingArea(QPoint cell) const;

    void drawCell(QPainter &p, const QRect &r, int col, int row) const;
    void drawTitleBevel(QPainter &p, const QRect &r) const;
    void drawLines(QPainter &p, const QRect &r) const;

    void updateScrollBars();
    void scrollToCell(const QPoint &cell);
    void scrollRows(int delta);
    void scrollCols(int delta);

    void press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos, const QPoint &cell);
    void release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void pressCell(const QPoint &cell);
    bool moveCurrentTo(const QPoint &cell, bool moveAnchor);
    void keyMove(int key, Qt::KeyboardModifiers modifiers);
    QPoint keyTarget(int key, Qt::KeyboardModifiers modifiers);
    QPoint tabTarget(bool forward) const;
    void wheelStep(bool down);
    void typeCharacter(const QString &text);
    static bool typesCharacter(const QKeyEvent *e);
    bool hasFocusWithin() const;

    void openEditor(const QPoint &cell);
    void closeEditor();
    void placeEditor();
    void updateEditorColors();
    bool editorKey(QKeyEvent *e);
    bool editorPassesOn(const QKeyEvent *e) const;
    void giveToEditor(QKeyEvent *e);
    void watchSheet();
    void onCellChanged(int col, int row);
    void onLayoutChanged();

    SheetData *m_sheet;
    InplaceEditor *m_editor = nullptr;
    bool m_editorOpen = false;
    CellWriter m_writer;
    // True while the editor handles a key that is its own; what it ignores of it then stops at the grid.
    bool m_keyForEditor = false;
    QPoint m_editCell{-1, -1};
    // The cell a left press is on, until its release.
    QPoint m_pressedCell{-1, -1};
    QHash<int, int> m_colWidths;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    int m_gridLineWidth = 1;
    TColor m_color = Colors::clWhite;
    TColor m_fixedColor = Colors::clBtnFace;
    int m_wheelRemainder = 0;
};
