#include "platform/StringGrid.h"

#include "platform/StringGridAccessible.h"
#include "platform/InplaceEditor.h"

#include "model/SheetData.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

const QColor LineColor(128, 128, 128);
// One notch of a standard mouse wheel.
constexpr int WheelNotch = 120;

} // namespace

StringGrid::StringGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_sheet(new SheetData(5, 5, this))
{
    StringGridAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    watchSheet();
    updateScrollBars();
}

// The in-place editor is made the first time a cell is edited: a sheet that is only looked at
// never pays for one.
QLineEdit *StringGrid::inplaceEditor()
{
    if (m_editor)
        return m_editor;
    m_editor = new InplaceEditor(viewport());
    // QLineEdit already keeps its text 2 px from a frameless edge, which is the editor's inset.
    m_editor->setFrame(false);
    m_editor->setAlignment(Qt::AlignCenter);
    // The editor is part of the sheet: Tab reaches the sheet, never the editor on its own.
    m_editor->setFocusPolicy(Qt::ClickFocus);
    m_editor->hide();
    m_editor->installEventFilter(this);
    updateEditorColors();
    // Every change in the editor is stored at once, so the cell never lags behind what is typed.
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString &text) {
        // A pasted line break becomes a space in the editor too, where the caret stays.
        const QString oneLine = SheetData::cellText(text);
        if (oneLine != text) {
            const int caret = m_editor->cursorPosition();
            m_editor->setText(oneLine);
            m_editor->setCursorPosition(caret);
            return;
        }
        if (m_editorOpen)
            writeCell(m_editCell, text);
    });
    return m_editor;
}

void StringGrid::setSheet(SheetData *sheet)
{
    if (sheet == m_sheet)
        return;
    disconnect(m_sheet, nullptr, this, nullptr);
    disconnect(m_sheet, nullptr, viewport(), nullptr);
    if (m_sheet->parent() == this)
        delete m_sheet;
    m_sheet = sheet;
    watchSheet();
    if (m_editorOpen)
        closeEditor();
    onLayoutChanged();
}

void StringGrid::watchSheet()
{
    connect(m_sheet, &SheetData::cellChanged, this, &StringGrid::onCellChanged);
    connect(m_sheet, &SheetData::layoutChanged, this, &StringGrid::onLayoutChanged);
    connect(m_sheet, &SheetData::selectionChanged, viewport(), qOverload<>(&QWidget::update));
    // A change of count that pulls the current cell asks the same question as a press or a key.
    connect(m_sheet, &SheetData::selectCell, this, &StringGrid::selectCell);
}

// --- Forwarders to the sheet data ---

QString StringGrid::cell(int col, int row) const { return m_sheet->cell(col, row); }
void StringGrid::setCell(int col, int row, const QString &text) { m_sheet->setCell(col, row, text); }
int StringGrid::colCount() const { return m_sheet->colCount(); }
int StringGrid::rowCount() const { return m_sheet->rowCount(); }
void StringGrid::setColCount(int count) { m_sheet->setColCount(count); }
void StringGrid::setRowCount(int count) { m_sheet->setRowCount(count); }
int StringGrid::fixedCols() const { return m_sheet->fixedCols(); }
int StringGrid::fixedRows() const { return m_sheet->fixedRows(); }
void StringGrid::setFixedCols(int count) { m_sheet->setFixedCols(count); }
void StringGrid::setFixedRows(int count) { m_sheet->setFixedRows(count); }
QStringList StringGrid::rowTitles() const { return m_sheet->rowTitles(); }
void StringGrid::setRowTitles(const QStringList &titles) { m_sheet->setRowTitles(titles); }
QStringList StringGrid::colTitles() const { return m_sheet->colTitles(); }
void StringGrid::setColTitles(const QStringList &titles) { m_sheet->setColTitles(titles); }
int StringGrid::col() const { return m_sheet->col(); }
int StringGrid::row() const { return m_sheet->row(); }
QRect StringGrid::selection() const { return m_sheet->selection(); }
void StringGrid::setSelection(const QRect &rect) { m_sheet->setSelection(rect); }

// --- Settings ---

int StringGrid::colWidth(int col) const
{
    return m_colWidths.value(col, m_defaultColWidth);
}

void StringGrid::setColWidth(int col, int width)
{
    if (colWidth(col) == width && m_colWidths.contains(col))
        return;
    m_colWidths.insert(col, width);
    onLayoutChanged();
}

void StringGrid::setDefaultColWidth(int width)
{
    if (width == m_defaultColWidth)
        return;
    m_defaultColWidth = width;
    onLayoutChanged();
}

void StringGrid::setDefaultRowHeight(int height)
{
    if (height == m_defaultRowHeight)
        return;
    m_defaultRowHeight = height;
    onLayoutChanged();
}

void StringGrid::setGridLineWidth(int width)
{
    if (width == m_gridLineWidth)
        return;
    m_gridLineWidth = width;
    onLayoutChanged();
}

void StringGrid::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    updateEditorColors();
    viewport()->update();
}

void StringGrid::setFixedColor(TColor color)
{
    if (color == m_fixedColor)
        return;
    m_fixedColor = color;
    viewport()->update();
}

// --- Geometry ---

int StringGrid::topRow() const
{
    return std::max(verticalScrollBar()->value(), fixedRows());
}

int StringGrid::leftCol() const
{
    return std::max(horizontalScrollBar()->value(), fixedCols());
}

QList<StringGrid::Span> StringGrid::visibleCols() const
{
    QList<Span> spans;
    const int width = viewport()->width();
    int x = 0;
    for (int c = 0; c < fixedCols() && x < width; ++c) {
        spans.append({c, x, colWidth(c)});
        x += colWidth(c) + m_gridLineWidth;
    }
    for (int c = leftCol(); c < colCount() && x < width; ++c) {
        spans.append({c, x, colWidth(c)});
        x += colWidth(c) + m_gridLineWidth;
    }
    return spans;
}

QList<StringGrid::Span> StringGrid::visibleRows() const
{
    QList<Span> spans;
    const int height = viewport()->height();
    const int step = m_defaultRowHeight + m_gridLineWidth;
    int y = 0;
    for (int r = 0; r < fixedRows() && y < height; ++r, y += step)
        spans.append({r, y, m_defaultRowHeight});
    for (int r = topRow(); r < rowCount() && y < height; ++r, y += step)
        spans.append({r, y, m_defaultRowHeight});
    return spans;
}

int StringGrid::fixedWidth() const
{
    int width = 0;
    for (int c = 0; c < fixedCols(); ++c)
        width += colWidth(c) + m_gridLineWidth;
    return width;
}

int StringGrid::fixedHeight() const
{
    return fixedRows() * (m_defaultRowHeight + m_gridLineWidth);
}

// Non-title rows fully on screen below the title row, counting from the top row.
int StringGrid::fullyVisibleRows() const
{
    int count = 0;
    for (const Span &s : visibleRows())
        count += s.index >= fixedRows() && s.pos + s.size <= viewport()->height();
    return count;
}

int StringGrid::fullyVisibleCols() const
{
    int count = 0;
    for (const Span &s : visibleCols())
        count += s.index >= fixedCols() && s.pos + s.size <= viewport()->width();
    return count;
}

// The top row at which the last row just shows in full.
int StringGrid::maxTopRow() const
{
    const int room = viewport()->height() - fixedHeight();
    const int fit = room >= m_defaultRowHeight ? (room - m_defaultRowHeight) / (m_defaultRowHeight + m_gridLineWidth) + 1 : 1;
    return std::max(fixedRows(), rowCount() - fit);
}

int StringGrid::maxLeftCol() const
{
    const int room = viewport()->width() - fixedWidth();
    int c = colCount() - 1;
    int used = colWidth(c);
    while (c - 1 >= fixedCols() && used + m_gridLineWidth + colWidth(c - 1) <= room) {
        --c;
        used += m_gridLineWidth + colWidth(c);
    }
    return std::max(c, fixedCols());
}

QRect StringGrid::cellRect(int col, int row) const
{
    const QList<Span> cols = visibleCols();
    const QList<Span> rows = visibleRows();
    const auto c = std::find_if(cols.cbegin(), cols.cend(), [col](const Span &s) { return s.index == col; });
    const auto r = std::find_if(rows.cbegin(), rows.cend(), [row](const Span &s) { return s.index == row; });
    if (c == cols.cend() || r == rows.cend())
        return {};
    return QRect(c->pos, r->pos, c->size, r->size);
}

QPoint StringGrid::cellAt(const QPoint &pos) const
{
    int col = -1;
    int row = -1;
    for (const Span &s : visibleCols()) {
        if (pos.x() >= s.pos && pos.x() < s.pos + s.size + m_gridLineWidth)
            col = s.index;
    }
    for (const Span &s : visibleRows()) {
        if (pos.y() >= s.pos && pos.y() < s.pos + s.size + m_gridLineWidth)
            row = s.index;
    }
    if (col < 0 || row < 0)
        return {-1, -1};
    return {col, row};
}

bool StringGrid::isMarkingCell(const QPoint &cell) const
{
    return cell.x() >= fixedCols() && cell.x() < colCount() && cell.y() >= fixedRows() && cell.y() < rowCount();
}

QPoint StringGrid::clampedToMarkingArea(QPoint cell) const
{
    cell.setX(std::clamp(cell.x(), fixedCols(), colCount() - 1));
    cell.setY(std::clamp(cell.y(), fixedRows(), rowCount() - 1));
    return cell;
}

// --- Painting ---

void StringGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Colors::toQColor(m_color));
    const QList<Span> cols = visibleCols();
    for (const Span &r : visibleRows()) {
        for (const Span &c : cols) {
            const QRect rect(c.pos, r.pos, c.size, r.size);
            drawCell(p, rect, c.index, r.index);
            drawLines(p, rect);
        }
    }
}

void StringGrid::drawCell(QPainter &p, const QRect &r, int col, int row) const
{
    const bool title = col < fixedCols() || row < fixedRows();
    const bool selected = !title && selection().contains(col, row);
    if (title)
        p.fillRect(r, Colors::toQColor(m_fixedColor));
    else
        p.fillRect(r, Colors::toQColor(selected ? Colors::clHighlight : m_color));
    if (title)
        drawTitleBevel(p, r);
    const QString text = cell(col, row);
    if (text.isEmpty())
        return;
    const QRect textRect = r.adjusted(2, 2, -2, -2);
    p.save();
    p.setClipRect(textRect);
    p.setPen(Colors::toQColor(selected ? Colors::clHighlightText : Colors::clWindowText));
    // No mnemonic flag: an ampersand is drawn as itself.
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
    p.restore();
}

void StringGrid::drawTitleBevel(QPainter &p, const QRect &r) const
{
    const QColor light = Colors::toQColor(Colors::lighten(m_fixedColor));
    const QColor dark = Colors::toQColor(Colors::darken(m_fixedColor));
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
}

void StringGrid::drawLines(QPainter &p, const QRect &r) const
{
    p.fillRect(QRect(r.right() + 1, r.top(), m_gridLineWidth, r.height() + m_gridLineWidth), LineColor);
    p.fillRect(QRect(r.left(), r.bottom() + 1, r.width(), m_gridLineWidth), LineColor);
}

// --- Scrolling ---

void StringGrid::updateScrollBars()
{
    verticalScrollBar()->setRange(fixedRows(), maxTopRow());
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(std::max(1, fullyVisibleRows()));
    horizontalScrollBar()->setRange(fixedCols(), maxLeftCol());
    horizontalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setPageStep(std::max(1, fullyVisibleCols()));
}

void StringGrid::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
    placeEditor();
}

void StringGrid::scrollContentsBy(int, int)
{
    placeEditor();
    viewport()->update();
}

void StringGrid::scrollRows(int delta)
{
    verticalScrollBar()->setValue(topRow() + delta);
}

void StringGrid::scrollCols(int delta)
{
    horizontalScrollBar()->setValue(leftCol() + delta);
}

// Scrolls by whole rows and columns until the cell shows in full; title cells never scroll.
void StringGrid::scrollToCell(const QPoint &cell)
{
    if (cell.y() >= fixedRows()) {
        const int room = viewport()->height() - fixedHeight();
        const int fit = std::max(1, (room - m_defaultRowHeight) / (m_defaultRowHeight + m_gridLineWidth) + 1);
        if (cell.y() < topRow())
            verticalScrollBar()->setValue(cell.y());
        else if (cell.y() > topRow() + fit - 1)
            verticalScrollBar()->setValue(cell.y() - fit + 1);
    }
    if (cell.x() >= fixedCols()) {
        const int width = viewport()->width();
        auto fits = [&](int left) {
            int x = fixedWidth();
            for (int c = left; c < cell.x(); ++c)
                x += colWidth(c) + m_gridLineWidth;
            return x + colWidth(cell.x()) <= width;
        };
        int left = std::min(leftCol(), cell.x());
        while (left < cell.x() && !fits(left))
            ++left;
        horizontalScrollBar()->setValue(left);
    }
}

// --- Mouse ---

void StringGrid::mousePressEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    press(e->button(), e->modifiers(), pos, cellAt(pos));
}

void StringGrid::press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos, const QPoint &cell)
{
    closeEditor();
    setFocus(Qt::MouseFocusReason);
    if (button == Qt::LeftButton && isMarkingCell(cell)) {
        m_pressedCell = cell;
        pressCell(cell);
    }
    emit mouseDown(button, modifiers, pos);
}

void StringGrid::release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos)
{
    closeEditor();
    emit mouseUp(button, modifiers, pos);
    // The focus is back on the sheet; a screen reader hears the cell just pressed, as it is now.
    const QPoint pressed = std::exchange(m_pressedCell, QPoint(-1, -1));
    if (isMarkingCell(pressed))
        StringGridAccessible::notifyCellFocused(this, pressed.x(), pressed.y());
}

// The cell need not be on screen: the press scrolls it into view, as a press on a cell that shows
// only in part does.
void StringGrid::clickCell(int col, int row)
{
    const QPoint cell(col, row);
    if (!isMarkingCell(cell) || !isVisible() || !isEnabled())
        return;
    const QPoint pos = cellRect(col, row).center();
    press(Qt::LeftButton, Qt::NoModifier, pos, cell);
    release(Qt::LeftButton, Qt::NoModifier, pos);
}

// Shift and Ctrl change nothing: the editing grid selects no ranges by mouse.
void StringGrid::pressCell(const QPoint &cell)
{
    const bool isCurrent = cell == m_sheet->current();
    if (isCurrent)
        scrollToCell(cell);
    if (isCurrent || moveCurrentTo(cell, true))
        openEditor(cell);
    emit clicked();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    closeEditor();
    setFocus(Qt::MouseFocusReason);
    emit doubleClicked();
    emit mouseDown(e->button(), e->modifiers(), e->position().toPoint());
}

// Dragging selects nothing and raises nothing.
void StringGrid::mouseMoveEvent(QMouseEvent *e)
{
    e->accept();
}

void StringGrid::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    // The left button is held by the grid until released; the others count only over the grid.
    if (e->button() == Qt::LeftButton || viewport()->rect().contains(pos))
        release(e->button(), e->modifiers(), pos);
    else
        closeEditor();
}

// --- Moves ---

bool StringGrid::moveCurrentTo(const QPoint &cell, bool moveAnchor)
{
    bool canSelect = true;
    emit selectCell(cell.x(), cell.y(), canSelect);
    if (!canSelect)
        return false;
    m_sheet->setCurrent(cell.x(), cell.y(), moveAnchor);
    scrollToCell(cell);
    return true;
}

void StringGrid::keyMove(int key, Qt::KeyboardModifiers modifiers)
{
    const QPoint target = clampedToMarkingArea(keyTarget(key, modifiers));
    if (target != m_sheet->current()) {
        if (moveCurrentTo(target, !(modifiers & Qt::ShiftModifier))) {
            openEditor(target);
            emit clicked();
        }
    } else if (key == Qt::Key_F2 && isMarkingCell(target)) {
        openEditor(target);
    }
}

// Where a key would take the current cell before clamping; the page keys scroll the view as well.
QPoint StringGrid::keyTarget(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const QPoint cur = m_sheet->current();
    const int rowPage = std::max(1, fullyVisibleRows() - 1);
    const int colPage = std::max(1, fullyVisibleCols() - 1);
    switch (key) {
    case Qt::Key_Up:
        if (ctrl) {
            scrollRows(-1);
            return cur;
        }
        return cur + QPoint(0, -1);
    case Qt::Key_Down:
        if (ctrl) {
            scrollRows(1);
            return cur;
        }
        return cur + QPoint(0, 1);
    case Qt::Key_Left:
        if (ctrl) {
            scrollCols(-colPage);
            return cur - QPoint(colPage, 0);
        }
        return cur - QPoint(1, 0);
    case Qt::Key_Right:
        if (ctrl) {
            scrollCols(colPage);
            return cur + QPoint(colPage, 0);
        }
        return cur + QPoint(1, 0);
    case Qt::Key_PageUp:
        if (ctrl)
            return {cur.x(), topRow()};
        scrollRows(-rowPage);
        return cur - QPoint(0, rowPage);
    case Qt::Key_PageDown:
        if (ctrl)
            return {cur.x(), topRow() + std::max(1, fullyVisibleRows()) - 1};
        scrollRows(rowPage);
        return cur + QPoint(0, rowPage);
    case Qt::Key_Home:
        return ctrl ? QPoint(fixedCols(), fixedRows()) : QPoint(fixedCols(), cur.y());
    case Qt::Key_End:
        return ctrl ? QPoint(colCount() - 1, rowCount() - 1) : QPoint(colCount() - 1, cur.y());
    case Qt::Key_Tab:
        return ctrl || (modifiers & Qt::AltModifier) ? cur : tabTarget(!(modifiers & Qt::ShiftModifier));
    case Qt::Key_Backtab:
        return ctrl || (modifiers & Qt::AltModifier) ? cur : tabTarget(false);
    default:
        return cur;
    }
}

// Tab runs along the rows and wraps at the last column and at the last row.
QPoint StringGrid::tabTarget(bool forward) const
{
    QPoint cur = m_sheet->current();
    if (forward) {
        cur.rx() += 1;
        if (cur.x() > colCount() - 1) {
            cur = {fixedCols(), cur.y() + 1};
            if (cur.y() > rowCount() - 1)
                cur.setY(fixedRows());
        }
        return cur;
    }
    cur.rx() -= 1;
    if (cur.x() < fixedCols()) {
        cur = {colCount() - 1, cur.y() - 1};
        if (cur.y() < fixedRows())
            cur.setY(rowCount() - 1);
    }
    return cur;
}

bool StringGrid::event(QEvent *e)
{
    // The grid keeps Tab and Shift+Tab for itself instead of moving the focus on.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (m_keyForEditor) {
            k->accept();
            return true;
        }
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void StringGrid::keyPressEvent(QKeyEvent *e)
{
    keyMove(e->key(), e->modifiers());
    if (typesCharacter(e))
        typeCharacter(e->key() == Qt::Key_Backspace ? QString() : e->text());
    e->accept();
}

bool StringGrid::typesCharacter(const QKeyEvent *e)
{
    if (e->key() == Qt::Key_Backspace)
        return true;
    const Qt::KeyboardModifiers chord = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (chord == Qt::ControlModifier || chord == Qt::AltModifier)
        return false;
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// A character typed on the grid itself goes to the current cell as the editor's new text. After a
// move the current cell is parked, so the character lands where nothing shows, saves or counts it.
void StringGrid::typeCharacter(const QString &text)
{
    closeEditor();
    const QPoint cur = m_sheet->current();
    writeCell(cur, text);
    if (!isMarkingCell(cur))
        return;
    openEditor(cur);
    m_editor->end(false);
}

bool StringGrid::hasFocusWithin() const
{
    return hasFocus() || (m_editor && m_editor->hasFocus());
}

void StringGrid::wheelEvent(QWheelEvent *e)
{
    if (!hasFocusWithin()) {
        e->ignore();
        return;
    }
    e->accept();
    m_wheelRemainder += e->angleDelta().y();
    for (; m_wheelRemainder >= WheelNotch; m_wheelRemainder -= WheelNotch)
        wheelStep(false);
    for (; m_wheelRemainder <= -WheelNotch; m_wheelRemainder += WheelNotch)
        wheelStep(true);
}

void StringGrid::wheelStep(bool down)
{
    if (m_sheet->isParked())
        return;
    const QPoint cur = m_sheet->current();
    if (down ? cur.y() >= rowCount() - 1 : cur.y() <= fixedRows())
        return;
    const QPoint target = clampedToMarkingArea(cur + QPoint(0, down ? 1 : -1));
    if (target != cur && moveCurrentTo(target, true)) {
        openEditor(target);
        emit clicked();
    }
}

void StringGrid::writeCell(const QPoint &cell, const QString &text)
{
    if (m_writer)
        m_writer(cell.x(), cell.y(), text, true);
    else
        m_sheet->setCell(cell.x(), cell.y(), text);
}

// --- In-place editor ---

void StringGrid::openEditor(const QPoint &cell)
{
    inplaceEditor();
    m_editorOpen = true;
    m_editCell = cell;
    m_editor->openOn(m_sheet->cell(cell.x(), cell.y()));
    placeEditor();
    m_editor->setAccessibleName(StringGridAccessible::cellText(this, cell.x(), cell.y()));
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    // A press tells of its cell once, on the release.
    if (!isMarkingCell(m_pressedCell))
        StringGridAccessible::notifyCellFocused(this, cell.x(), cell.y());
}

void StringGrid::closeEditor()
{
    if (!m_editorOpen)
        return;
    writeCell(m_editCell, m_editor->text());
    m_editorOpen = false;
    m_editCell = {-1, -1};
    // The grid keeps the focus rather than letting it wander to the next widget.
    if (m_editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_editor->hide();
}

// An editor cell scrolled out of view keeps the editor (and its focus) but off the viewport.
void StringGrid::placeEditor()
{
    if (!m_editorOpen)
        return;
    const QRect rect = cellRect(m_editCell.x(), m_editCell.y());
    if (rect.isEmpty())
        m_editor->setGeometry(QRect(QPoint(-colWidth(m_editCell.x()) - 10, 0), QSize(colWidth(m_editCell.x()), m_defaultRowHeight)));
    else
        m_editor->setGeometry(rect);
}

void StringGrid::updateEditorColors()
{
    if (!m_editor)
        return;
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::Base, Colors::toQColor(m_color));
    pal.setColor(QPalette::Text, Colors::toQColor(Colors::clWindowText));
    m_editor->setPalette(pal);
}

bool StringGrid::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_editor && e->type() == QEvent::KeyPress && !m_keyForEditor)
        return editorKey(static_cast<QKeyEvent *>(e));
    return QAbstractScrollArea::eventFilter(watched, e);
}

bool StringGrid::editorKey(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        m_editor->takeOver();
        const bool allSelected = m_editor->hasSelectedText() && m_editor->selectedText() == m_editor->text();
        if (allSelected)
            m_editor->end(false);
        else
            m_editor->selectAll();
        return true;
    }
    if (!editorPassesOn(e)) {
        giveToEditor(e);
        return true;
    }
    keyMove(e->key(), e->modifiers());
    return true;
}

// A key the editor does not pass on is its own even when it ignores it (Shift alone, a function
// key): left to climb to the grid, it would make a key move from the parked cell to the last one.
void StringGrid::giveToEditor(QKeyEvent *e)
{
    const QScopedValueRollback forEditor(m_keyForEditor, true);
    QCoreApplication::sendEvent(m_editor, e);
    e->accept();
}

bool StringGrid::editorPassesOn(const QKeyEvent *e) const
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const QString text = m_editor->text();
    const bool allSelected = m_editor->hasSelectedText() && m_editor->selectedText() == text;
    const bool caret = !m_editor->hasSelectedText();
    const bool atStart = caret && m_editor->cursorPosition() == 0;
    const bool atEnd = caret && m_editor->cursorPosition() == text.size();
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return !(mods & Qt::AltModifier);
    case Qt::Key_Insert:
        return mods == Qt::NoModifier;
    case Qt::Key_Left:
    case Qt::Key_Home:
        return ctrl || atStart || allSelected;
    case Qt::Key_Right:
    case Qt::Key_End:
        return ctrl || atEnd || allSelected;
    default:
        return false;
    }
}

void StringGrid::onCellChanged(int col, int row)
{
    if (m_editorOpen && m_editCell == QPoint(col, row)) {
        const QString text = m_sheet->cell(col, row);
        if (m_editor->text() != text)
            m_editor->setText(text);
    }
    viewport()->update();
    StringGridAccessible::notifyCellChanged(this, col, row);
}

void StringGrid::onLayoutChanged()
{
    updateScrollBars();
    if (m_editorOpen && !isMarkingCell(m_editCell))
        closeEditor();
    placeEditor();
    viewport()->update();
}
