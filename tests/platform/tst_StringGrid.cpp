#include "model/SheetData.h"
#include "platform/Colors.h"
#include "platform/StringGrid.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

const QPoint Parked(SheetData::ParkedCol, SheetData::ParkedRow);

// A grid set up as the window sets up a week sheet once start-up is done (8 x 101 cells, day
// titles, 300/70 wide columns, 24-px rows, 2-px lines, the page colours), on its own, without the
// window's handlers.
struct Sheet
{
    QWidget window;
    StringGrid *grid = new StringGrid(&window);
    QLineEdit *other = new QLineEdit(&window);

    explicit Sheet(int rows = 101)
    {
        grid->setGeometry(2, 0, 839, 473);
        grid->setFont(Fonts::arialBlack(16));
        grid->setColCount(8);
        grid->setRowCount(rows);
        grid->setColTitles({"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"});
        grid->setRowTitles({"Corner", "Runner Beans", "Salmon", "Cauliflower"});
        grid->setDefaultColWidth(70);
        grid->setDefaultRowHeight(24);
        grid->setGridLineWidth(2);
        grid->setColor(Colors::PageColor);
        grid->setFixedColor(Colors::TitleCellColor);
        grid->setColWidth(0, 300);
        other->setGeometry(2, 480, 200, 30);
        window.resize(900, 520);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
    QPoint at(int col, int row) const { return grid->cellRect(col, row).center(); }
    void press(int col, int row, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(grid->viewport(), b, {}, at(col, row));
    }
    void release(int col, int row, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(grid->viewport(), b, {}, at(col, row));
    }
    void click(int col, int row)
    {
        press(col, row);
        release(col, row);
    }
    QPoint current() const { return {grid->col(), grid->row()}; }
    // Keys go where the application sends them: to the widget holding the focus.
    static void key(int k, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
    }
    // One key stroke with its modifiers, without the separate modifier key presses that keyClick
    // sends first (each of which is a key of its own on the grid).
    static void stroke(int k, Qt::KeyboardModifiers mods = {})
    {
        const QString text = k >= Qt::Key_A && k <= Qt::Key_Z ? QString(QChar('a' + k - Qt::Key_A)) : QString();
        QWidget *w = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(w, &release);
    }
    // The last row whose cell shows in full.
    int lastFullRow() const
    {
        int r = grid->topRow();
        while (r + 1 < grid->rowCount() && !grid->cellRect(1, r + 1).isEmpty()
               && grid->cellRect(1, r + 1).bottom() < grid->viewport()->height())
            ++r;
        return r;
    }
};

} // namespace

class tst_StringGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fonts::registerFonts(); }

    void defaultsAsConstructed();
    void pressRunsStepsInOrder();
    void pressOutsideMarkingAreaOnlyFocuses_data();
    void pressOutsideMarkingAreaOnlyFocuses();
    void doubleClickReplacesSelectAndClick();
    void pressOnCurrentCellSkipsSelect();
    void dragSelectsNothing();
    void refusedSelectDoesNotMove();
    void keyMoves_data();
    void keyMoves();
    void keysOnParkedSheet_data();
    void keysOnParkedSheet();
    void pageKeysMoveByVisibleRows();
    void ctrlUpDownScrollOnly();
    void tabStaysInGrid();
    void wheel_data();
    void wheel();
    void wheelWithoutFocusDoesNothing();
    void editorOpensAllSelectedAndStoresEveryChange();
    void editorPassesKeys_data();
    void editorPassesKeys();
    void editorKeepsKeysItIgnores_data();
    void editorKeepsKeysItIgnores();
    void shiftedLetterMarksEditedCell();
    void pastedLineBreaksBecomeSpaces();
    void enterTogglesSelection();
    void writingCellRefreshesEditor();
    void characterOnGridLandsInParkedPosition();
    void characterAfterKeyMoveEditsReachedCell();
    void rowCountPullsCurrentCell();
    void rowCountKeepsParkedSheetWhenInside();
    void setSelectionRaisesNothing();
    void rowTitles_data();
    void rowTitles();
    void pixels();
    void ampersandDrawnAsItself();
};

void tst_StringGrid::defaultsAsConstructed()
{
    StringGrid grid;
    QCOMPARE(grid.colCount(), 5);
    QCOMPARE(grid.rowCount(), 5);
    QCOMPARE(grid.fixedCols(), 1);
    QCOMPARE(grid.fixedRows(), 1);
    QCOMPARE(grid.defaultColWidth(), 64);
    QCOMPARE(grid.defaultRowHeight(), 24);
    QCOMPARE(grid.gridLineWidth(), 1);
    QCOMPARE(grid.color(), Colors::clWhite);
    QCOMPARE(grid.fixedColor(), Colors::clBtnFace);
    QCOMPARE(grid.property("RowCount").toInt(), 5);
    grid.setProperty("ColCount", 8);
    QCOMPARE(grid.colCount(), 8);
}

// The marking relies on this order: select-cell (after the focus), move, editor, click, mouse-down;
// then on release the editor stores and closes before mouse-up.
void tst_StringGrid::pressRunsStepsInOrder()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().park();
    s.other->setFocus();
    QStringList log;
    StringGrid *g = s.grid;
    connect(g, &StringGrid::selectCell, g, [&](int c, int r, bool &) {
        log << QString("select %1,%2 focus=%3 editor=%4").arg(c).arg(r).arg(g->hasFocus()).arg(g->isEditorOpen());
        g->setCell(c, r, "Y");
    });
    connect(g, &StringGrid::clicked, g, [&] {
        QLineEdit *e = g->inplaceEditor();
        log << QString("click %1,%2 editor=%3 text=%4 all=%5 focus=%6")
                   .arg(g->col()).arg(g->row()).arg(e->isVisible()).arg(e->text())
                   .arg(e->selectedText() == e->text()).arg(e->hasFocus());
        g->sheet().park();
    });
    connect(g, &StringGrid::mouseDown, g, [&] { log << QString("down editorAt=%1,%2").arg(g->editorCell().x()).arg(g->editorCell().y()); });
    connect(g, &StringGrid::mouseUp, g, [&](Qt::MouseButton b) {
        log << QString("up %1 editor=%2 cell=%3").arg(int(b)).arg(g->isEditorOpen()).arg(g->cell(2, 3));
    });

    s.press(2, 3);
    s.release(2, 3);

    const QStringList expected{"select 2,3 focus=1 editor=0", "click 2,3 editor=1 text=Y all=1 focus=1",
                               "down editorAt=2,3", "up 1 editor=0 cell=Y"};
    QCOMPARE(log, expected);
    QCOMPARE(s.current(), Parked);
    QVERIFY(s.grid->hasFocus());
    QVERIFY(!s.grid->inplaceEditor()->isVisible());
}

void tst_StringGrid::pressOutsideMarkingAreaOnlyFocuses_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("button");
    QTest::newRow("row title") << QPoint(0, 2) << int(Qt::LeftButton);
    QTest::newRow("column title") << QPoint(3, 0) << int(Qt::LeftButton);
    QTest::newRow("corner") << QPoint(0, 0) << int(Qt::LeftButton);
    QTest::newRow("empty area") << QPoint(-1, -1) << int(Qt::LeftButton);
    QTest::newRow("right button") << QPoint(2, 2) << int(Qt::RightButton);
    QTest::newRow("middle button") << QPoint(2, 2) << int(Qt::MiddleButton);
}

void tst_StringGrid::pressOutsideMarkingAreaOnlyFocuses()
{
    QFETCH(QPoint, cell);
    QFETCH(int, button);
    Sheet s(4); // few rows, so there is empty area below the last one
    QVERIFY(s.show());
    s.grid->sheet().park();
    s.other->setFocus();
    int selects = 0;
    connect(s.grid, &StringGrid::selectCell, s.grid, [&](int, int, bool &) { ++selects; });
    QSignalSpy clicks(s.grid, &StringGrid::clicked);
    QSignalSpy ups(s.grid, &StringGrid::mouseUp);
    const QPoint pos = cell.x() < 0 ? QPoint(400, 400) : s.at(cell.x(), cell.y());
    const auto b = Qt::MouseButton(button);

    QTest::mousePress(s.grid->viewport(), b, {}, pos);
    QVERIFY(s.grid->hasFocus());
    QTest::mouseRelease(s.grid->viewport(), b, {}, pos);

    QCOMPARE(selects, 0);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(ups.count(), 1);
    QCOMPARE(ups.at(0).at(0).value<Qt::MouseButton>(), b);
    QCOMPARE(s.current(), Parked);
    QVERIFY(!s.grid->isEditorOpen());
}

void tst_StringGrid::doubleClickReplacesSelectAndClick()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().park();
    int selects = 0;
    connect(s.grid, &StringGrid::selectCell, s.grid, [&](int, int, bool &) { ++selects; });
    connect(s.grid, &StringGrid::clicked, s.grid, [&] { s.grid->sheet().park(); });
    QSignalSpy clicks(s.grid, &StringGrid::clicked);
    QSignalSpy doubles(s.grid, &StringGrid::doubleClicked);
    QSignalSpy ups(s.grid, &StringGrid::mouseUp);

    // What a window system delivers: press, release, double-click, release.
    s.click(3, 2);
    QTest::mouseDClick(s.grid->viewport(), Qt::LeftButton, {}, s.at(3, 2));
    s.release(3, 2);

    QCOMPARE(selects, 1);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(ups.count(), 2);
    QVERIFY(!s.grid->isEditorOpen());
}

void tst_StringGrid::pressOnCurrentCellSkipsSelect()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().setCurrent(4, 5);
    int selects = 0;
    connect(s.grid, &StringGrid::selectCell, s.grid, [&](int, int, bool &) { ++selects; });
    QSignalSpy clicks(s.grid, &StringGrid::clicked);

    s.press(4, 5);
    QCOMPARE(selects, 0);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(s.grid->isEditorOpen());
    QCOMPARE(s.grid->editorCell(), QPoint(4, 5));
    s.release(4, 5);
    QVERIFY(!s.grid->isEditorOpen());
}

void tst_StringGrid::dragSelectsNothing()
{
    Sheet s;
    QVERIFY(s.show());
    s.press(2, 2, Qt::LeftButton);
    QSignalSpy clicks(s.grid, &StringGrid::clicked);
    QTest::mouseMove(s.grid->viewport(), s.at(5, 6));
    QMouseEvent move(QEvent::MouseMove, s.at(5, 6), s.grid->viewport()->mapToGlobal(s.at(5, 6)), Qt::NoButton,
                     Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(s.grid->viewport(), &move);
    s.release(5, 6);
    QCOMPARE(s.grid->selection(), QRect(2, 2, 1, 1));
    QCOMPARE(clicks.count(), 0);
}

void tst_StringGrid::refusedSelectDoesNotMove()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().setCurrent(1, 1);
    connect(s.grid, &StringGrid::selectCell, s.grid, [](int, int, bool &can) { can = false; });
    s.press(3, 3);
    QCOMPARE(s.current(), QPoint(1, 1));
    QVERIFY(!s.grid->isEditorOpen());
    s.release(3, 3);
    Sheet::key(Qt::Key_Down);
    QCOMPARE(s.current(), QPoint(1, 1));
}

void tst_StringGrid::keyMoves_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QPoint>("to");
    const int none = 0;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("up") << QPoint(3, 5) << int(Qt::Key_Up) << none << QPoint(3, 4);
    QTest::newRow("down") << QPoint(3, 5) << int(Qt::Key_Down) << none << QPoint(3, 6);
    QTest::newRow("left") << QPoint(3, 5) << int(Qt::Key_Left) << none << QPoint(2, 5);
    QTest::newRow("right") << QPoint(3, 5) << int(Qt::Key_Right) << none << QPoint(4, 5);
    QTest::newRow("home") << QPoint(3, 5) << int(Qt::Key_Home) << none << QPoint(1, 5);
    QTest::newRow("end") << QPoint(3, 5) << int(Qt::Key_End) << none << QPoint(7, 5);
    QTest::newRow("ctrl+home") << QPoint(3, 5) << int(Qt::Key_Home) << ctrl << QPoint(1, 1);
    QTest::newRow("ctrl+end") << QPoint(3, 5) << int(Qt::Key_End) << ctrl << QPoint(7, 100);
    QTest::newRow("tab") << QPoint(3, 5) << int(Qt::Key_Tab) << none << QPoint(4, 5);
    QTest::newRow("tab at last column") << QPoint(7, 5) << int(Qt::Key_Tab) << none << QPoint(1, 6);
    QTest::newRow("tab at last cell") << QPoint(7, 100) << int(Qt::Key_Tab) << none << QPoint(1, 1);
    QTest::newRow("shift+tab") << QPoint(3, 5) << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QPoint(2, 5);
    QTest::newRow("shift+tab at column 1") << QPoint(1, 5) << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QPoint(7, 4);
    QTest::newRow("shift+tab at first cell") << QPoint(1, 1) << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QPoint(7, 100);
    QTest::newRow("ctrl+tab") << QPoint(3, 5) << int(Qt::Key_Tab) << ctrl << QPoint(3, 5);
    // Clamped into the marking area: the title row and column cannot be reached.
    QTest::newRow("up at row 1") << QPoint(3, 1) << int(Qt::Key_Up) << none << QPoint(3, 1);
    QTest::newRow("left at column 1") << QPoint(1, 5) << int(Qt::Key_Left) << none << QPoint(1, 5);
    QTest::newRow("down at last row") << QPoint(3, 100) << int(Qt::Key_Down) << none << QPoint(3, 100);
    QTest::newRow("right at last column") << QPoint(7, 5) << int(Qt::Key_Right) << none << QPoint(7, 5);
    QTest::newRow("letter") << QPoint(3, 5) << int(Qt::Key_Q) << none << QPoint(3, 5);
    QTest::newRow("enter") << QPoint(3, 5) << int(Qt::Key_Return) << none << QPoint(3, 5);
    QTest::newRow("escape") << QPoint(3, 5) << int(Qt::Key_Escape) << none << QPoint(3, 5);
    QTest::newRow("shift alone") << QPoint(3, 5) << int(Qt::Key_Shift) << none << QPoint(3, 5);
    QTest::newRow("f2") << QPoint(3, 5) << int(Qt::Key_F2) << none << QPoint(3, 5);
}

void tst_StringGrid::keyMoves()
{
    QFETCH(QPoint, from);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QPoint, to);
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().setCurrent(from.x(), from.y());
    s.grid->setFocus();
    QStringList events;
    connect(s.grid, &StringGrid::selectCell, s.grid,
            [&](int c, int r, bool &) { events << QString("select %1,%2").arg(c).arg(r); });
    connect(s.grid, &StringGrid::clicked, s.grid, [&] { events << "click"; });
    QSignalSpy ups(s.grid, &StringGrid::mouseUp);

    Sheet::key(key, Qt::KeyboardModifiers(mods));

    QCOMPARE(s.current(), to);
    if (to == from) {
        QVERIFY(events.isEmpty());
    } else {
        QCOMPARE(events, QStringList({QString("select %1,%2").arg(to.x()).arg(to.y()), "click"}));
        QCOMPARE(s.grid->editorCell(), to);
        QVERIFY(s.grid->inplaceEditor()->hasFocus());
        QVERIFY(!s.grid->cellRect(to.x(), to.y()).isEmpty());
    }
    QCOMPARE(ups.count(), 0);
    // A letter with no move starts editing the current cell with that letter.
    QCOMPARE(s.grid->isEditorOpen(), to != from || key == Qt::Key_F2 || key == Qt::Key_Q);
    if (key == Qt::Key_Q)
        QCOMPARE(s.grid->cell(3, 5), QString("q"));
}

void tst_StringGrid::keysOnParkedSheet_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QPoint>("to");
    const int none = 0;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("tab") << int(Qt::Key_Tab) << none << QPoint(1, 1);
    QTest::newRow("ctrl+home") << int(Qt::Key_Home) << ctrl << QPoint(1, 1);
    QTest::newRow("home") << int(Qt::Key_Home) << none << QPoint(1, 100);
    QTest::newRow("ctrl+pgup") << int(Qt::Key_PageUp) << ctrl << QPoint(7, 1);
    QTest::newRow("down") << int(Qt::Key_Down) << none << QPoint(7, 100);
    QTest::newRow("up") << int(Qt::Key_Up) << none << QPoint(7, 100);
    QTest::newRow("left") << int(Qt::Key_Left) << none << QPoint(7, 100);
    QTest::newRow("end") << int(Qt::Key_End) << none << QPoint(7, 100);
    QTest::newRow("ctrl+end") << int(Qt::Key_End) << ctrl << QPoint(7, 100);
    QTest::newRow("pgup") << int(Qt::Key_PageUp) << none << QPoint(7, 100);
    QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QPoint(7, 100);
    QTest::newRow("letter") << int(Qt::Key_A) << none << QPoint(7, 100);
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << none << QPoint(7, 100);
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << QPoint(7, 100);
    QTest::newRow("ctrl+up") << int(Qt::Key_Up) << ctrl << QPoint(7, 100);
}

// Clamping makes every key on a parked sheet reach a corner cell and raise select-cell and click.
void tst_StringGrid::keysOnParkedSheet()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QPoint, to);
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().park();
    s.grid->setFocus();
    QPoint selected(-1, -1);
    QPoint clickedAt(-1, -1);
    connect(s.grid, &StringGrid::selectCell, s.grid, [&](int c, int r, bool &) { selected = {c, r}; });
    connect(s.grid, &StringGrid::clicked, s.grid, [&] {
        clickedAt = s.current();
        s.grid->sheet().park();
    });

    Sheet::stroke(key, Qt::KeyboardModifiers(mods));

    QCOMPARE(selected, to);
    QCOMPARE(clickedAt, to);
    QCOMPARE(s.current(), Parked);
    QVERIFY(!s.grid->cellRect(to.x(), to.y()).isEmpty());
}

void tst_StringGrid::pageKeysMoveByVisibleRows()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().setCurrent(2, 1);
    s.grid->setFocus();
    const int visible = s.lastFullRow() - s.grid->topRow() + 1;
    const int page = visible - 1;
    QVERIFY(page >= 1);

    Sheet::key(Qt::Key_PageDown);
    QCOMPARE(s.current(), QPoint(2, 1 + page));
    QCOMPARE(s.grid->topRow(), 1 + page);
    Sheet::key(Qt::Key_PageUp);
    QCOMPARE(s.current(), QPoint(2, 1));
    QCOMPARE(s.grid->topRow(), 1);

    Sheet::key(Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(s.current(), QPoint(2, s.lastFullRow()));
    s.grid->verticalScrollBar()->setValue(10);
    Sheet::key(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(s.current(), QPoint(2, 10));
}

void tst_StringGrid::ctrlUpDownScrollOnly()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().setCurrent(2, 5);
    s.grid->setFocus();
    QSignalSpy clicks(s.grid, &StringGrid::clicked);
    Sheet::key(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(s.grid->topRow(), 2);
    QCOMPARE(s.current(), QPoint(2, 5));
    Sheet::key(Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(s.grid->topRow(), 1);
    QCOMPARE(clicks.count(), 0);
}

void tst_StringGrid::tabStaysInGrid()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().setCurrent(6, 3);
    s.grid->setFocus();
    Sheet::key(Qt::Key_Tab);
    QCOMPARE(s.current(), QPoint(7, 3));
    Sheet::key(Qt::Key_Tab); // now typed into the editor, which passes it on
    QCOMPARE(s.current(), QPoint(1, 4));
    Sheet::key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(s.current(), QPoint(7, 3));
    QVERIFY(s.grid->inplaceEditor()->hasFocus());
}

void tst_StringGrid::wheel_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("down") << QPoint(3, 5) << -120 << QPoint(3, 6);
    QTest::newRow("up") << QPoint(3, 5) << 120 << QPoint(3, 4);
    QTest::newRow("down at last row") << QPoint(3, 100) << -120 << QPoint(3, 100);
    QTest::newRow("up at row 1") << QPoint(3, 1) << 120 << QPoint(3, 1);
    QTest::newRow("two notches") << QPoint(3, 5) << -240 << QPoint(3, 7);
    QTest::newRow("parked") << Parked << 120 << Parked;
    QTest::newRow("parked down") << Parked << -120 << Parked;
}

void tst_StringGrid::wheel()
{
    QFETCH(QPoint, from);
    QFETCH(int, delta);
    QFETCH(QPoint, to);
    Sheet s;
    QVERIFY(s.show());
    s.grid->setSelection(QRect(from, from));
    s.grid->setFocus();
    const int top = s.grid->topRow();
    QSignalSpy clicks(s.grid, &StringGrid::clicked);
    int selects = 0;
    connect(s.grid, &StringGrid::selectCell, s.grid, [&](int, int, bool &) { ++selects; });

    const QPoint pos = s.at(3, 3);
    QWheelEvent e(pos, s.grid->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, {},
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.grid->viewport(), &e);

    QCOMPARE(s.current(), to);
    const int steps = from == to ? 0 : std::abs(to.y() - from.y());
    QCOMPARE(clicks.count(), steps);
    QCOMPARE(selects, steps);
    if (from == Parked)
        QCOMPARE(s.grid->topRow(), top);
}

void tst_StringGrid::wheelWithoutFocusDoesNothing()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().setCurrent(3, 5);
    s.other->setFocus();
    const QPoint pos = s.at(3, 3);
    QWheelEvent e(pos, s.grid->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, {},
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.grid->viewport(), &e);
    QCOMPARE(s.current(), QPoint(3, 5));
}

void tst_StringGrid::editorOpensAllSelectedAndStoresEveryChange()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->setCell(2, 3, "abc");
    s.grid->sheet().setCurrent(2, 2);
    s.grid->setFocus();
    Sheet::key(Qt::Key_Down);
    QLineEdit *e = s.grid->inplaceEditor();
    QVERIFY(e->isVisible());
    QCOMPARE(e->geometry(), s.grid->cellRect(2, 3));
    QCOMPARE(e->text(), QString("abc"));
    QCOMPARE(e->selectedText(), QString("abc"));
    QVERIFY(!e->hasFrame());

    Sheet::key(Qt::Key_X);
    QCOMPARE(s.grid->cell(2, 3), QString("x"));
    Sheet::key(Qt::Key_Y);
    QCOMPARE(s.grid->cell(2, 3), QString("xy"));
    Sheet::key(Qt::Key_Backspace);
    QCOMPARE(s.grid->cell(2, 3), QString("x"));

    // A press anywhere on the grid closes it; the grid keeps the focus.
    s.press(5, 5);
    QVERIFY(!e->isVisible() || s.grid->editorCell() == QPoint(5, 5));
    s.release(5, 5);
    QVERIFY(!e->isVisible());
    QVERIFY(s.grid->hasFocus());
    QCOMPARE(s.grid->cell(2, 3), QString("x"));
}

void tst_StringGrid::pastedLineBreaksBecomeSpaces()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().setCurrent(2, 2);
    s.grid->setFocus();
    Sheet::key(Qt::Key_Down);
    QLineEdit *e = s.grid->inplaceEditor();
    QApplication::clipboard()->setText(QStringLiteral("two\nlines\r\n"));
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e->text(), QStringLiteral("two lines  "));
    QCOMPARE(s.grid->cell(2, 3), QStringLiteral("two lines  "));
    QCOMPARE(e->cursorPosition(), int(e->text().size()));
}

void tst_StringGrid::editorPassesKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor"); // -1: all selected
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("passed");
    const int none = 0;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("up") << "ab" << 1 << int(Qt::Key_Up) << none << true;
    QTest::newRow("down") << "ab" << 1 << int(Qt::Key_Down) << none << true;
    QTest::newRow("pgdn") << "ab" << 1 << int(Qt::Key_PageDown) << none << true;
    QTest::newRow("pgup") << "ab" << 1 << int(Qt::Key_PageUp) << none << true;
    QTest::newRow("tab") << "ab" << 1 << int(Qt::Key_Tab) << none << true;
    QTest::newRow("left in middle") << "ab" << 1 << int(Qt::Key_Left) << none << false;
    QTest::newRow("left at start") << "ab" << 0 << int(Qt::Key_Left) << none << true;
    QTest::newRow("left all selected") << "ab" << -1 << int(Qt::Key_Left) << none << true;
    QTest::newRow("ctrl+left in middle") << "ab" << 1 << int(Qt::Key_Left) << ctrl << true;
    QTest::newRow("home in middle") << "ab" << 1 << int(Qt::Key_Home) << none << false;
    QTest::newRow("right in middle") << "ab" << 1 << int(Qt::Key_Right) << none << false;
    QTest::newRow("right at end") << "ab" << 2 << int(Qt::Key_Right) << none << true;
    QTest::newRow("right all selected") << "ab" << -1 << int(Qt::Key_Right) << none << true;
    QTest::newRow("end in middle") << "ab" << 1 << int(Qt::Key_End) << none << false;
    QTest::newRow("right at start") << "ab" << 0 << int(Qt::Key_Right) << none << false;
    QTest::newRow("letter") << "ab" << -1 << int(Qt::Key_Q) << none << false;
}

// A passed-on key moves the current cell (3, 5) as a key on the grid would; others edit the text.
void tst_StringGrid::editorPassesKeys()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(bool, passed);
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().setCurrent(3, 4);
    s.grid->setCell(3, 5, text);
    s.grid->setFocus();
    Sheet::key(Qt::Key_Down);
    QLineEdit *e = s.grid->inplaceEditor();
    QVERIFY(e->hasFocus());
    if (cursor >= 0)
        e->setCursorPosition(cursor);
    QSignalSpy clicks(s.grid, &StringGrid::clicked);

    Sheet::key(key, Qt::KeyboardModifiers(mods));

    QCOMPARE(clicks.count() == 1, passed);
    QCOMPARE(s.current() != QPoint(3, 5), passed);
}

void tst_StringGrid::editorKeepsKeysItIgnores_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    const int none = 0;
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier);
    QTest::newRow("ctrl alone") << int(Qt::Key_Control) << int(Qt::ControlModifier);
    QTest::newRow("alt alone") << int(Qt::Key_Alt) << int(Qt::AltModifier);
    QTest::newRow("meta alone") << int(Qt::Key_Meta) << int(Qt::MetaModifier);
    QTest::newRow("caps lock") << int(Qt::Key_CapsLock) << none;
    QTest::newRow("f1") << int(Qt::Key_F1) << none;
    QTest::newRow("f2") << int(Qt::Key_F2) << none;
    QTest::newRow("f5") << int(Qt::Key_F5) << none;
    QTest::newRow("ctrl+insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier);
    QTest::newRow("alt+tab") << int(Qt::Key_Tab) << int(Qt::AltModifier);
    QTest::newRow("pause") << int(Qt::Key_Pause) << none;
    QTest::newRow("menu") << int(Qt::Key_Menu) << none;
}

// The program parks the sheet after every move, so a key the editor ignores and lets climb to the
// grid would move from the parked cell to the Sunday cell of the last row. It must change nothing.
void tst_StringGrid::editorKeepsKeysItIgnores()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    Sheet s;
    QVERIFY(s.show());
    connect(s.grid, &StringGrid::clicked, s.grid, [&] { s.grid->sheet().park(); });
    s.grid->sheet().setCurrent(3, 4);
    s.grid->setCell(3, 5, "ab");
    s.grid->setFocus();
    Sheet::key(Qt::Key_Down);
    QLineEdit *e = s.grid->inplaceEditor();
    QVERIFY(e->hasFocus());
    QCOMPARE(s.current(), Parked);
    QSignalSpy clicks(s.grid, &StringGrid::clicked);
    bool selected = false;
    connect(s.grid, &StringGrid::selectCell, s.grid, [&] { selected = true; });

    Sheet::stroke(key, Qt::KeyboardModifiers(mods));

    QCOMPARE(clicks.count(), 0);
    QVERIFY(!selected);
    QCOMPARE(s.current(), Parked);
    QVERIFY(s.grid->isEditorOpen());
    QCOMPARE(s.grid->editorCell(), QPoint(3, 5));
    QVERIFY(e->hasFocus());
    QCOMPARE(s.grid->cell(3, 5), QString("ab"));
    QCOMPARE(s.grid->cell(7, 100), QString());
}

// Shift+Y, the usual way to type the mark: Shift first (a key of its own), then Y with Shift held.
void tst_StringGrid::shiftedLetterMarksEditedCell()
{
    Sheet s;
    QVERIFY(s.show());
    connect(s.grid, &StringGrid::clicked, s.grid, [&] { s.grid->sheet().park(); });
    s.grid->sheet().setCurrent(3, 4);
    s.grid->setFocus();
    Sheet::key(Qt::Key_Down);
    QCOMPARE(s.grid->editorCell(), QPoint(3, 5));

    QTest::keyClick(QApplication::focusWidget(), 'Y', Qt::ShiftModifier);

    QCOMPARE(s.grid->cell(3, 5), QString("Y"));
    QCOMPARE(s.grid->cell(7, 100), QString());
    QCOMPARE(s.grid->editorCell(), QPoint(3, 5));
    QCOMPARE(s.current(), Parked);
}

void tst_StringGrid::enterTogglesSelection()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->setCell(3, 2, "abc");
    s.grid->sheet().setCurrent(3, 1);
    s.grid->setFocus();
    Sheet::key(Qt::Key_Down);
    QLineEdit *e = s.grid->inplaceEditor();
    QCOMPARE(e->selectedText(), QString("abc"));
    Sheet::key(Qt::Key_Return);
    QVERIFY(!e->hasSelectedText());
    QCOMPARE(e->cursorPosition(), 3);
    Sheet::key(Qt::Key_Return);
    QCOMPARE(e->selectedText(), QString("abc"));
    QCOMPARE(s.current(), QPoint(3, 2));
}

void tst_StringGrid::writingCellRefreshesEditor()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().setCurrent(3, 1);
    s.grid->setFocus();
    Sheet::key(Qt::Key_Down);
    s.grid->setCell(3, 2, "Y");
    QCOMPARE(s.grid->inplaceEditor()->text(), QString("Y"));
    s.grid->setCell(4, 2, "other");
    QCOMPARE(s.grid->inplaceEditor()->text(), QString("Y"));
}

// Straight after a click no editor is open: the key's move opens one, then the character closes
// it and goes to the parked position, so no cell of the sheet changes.
void tst_StringGrid::characterOnGridLandsInParkedPosition()
{
    Sheet s;
    QVERIFY(s.show());
    connect(s.grid, &StringGrid::clicked, s.grid, [&] { s.grid->sheet().park(); });
    s.click(2, 2);
    QVERIFY(s.grid->hasFocus());
    QVERIFY(!s.grid->isEditorOpen());

    Sheet::key(Qt::Key_Q);

    QCOMPARE(s.grid->cell(7, 100), QString());
    QCOMPARE(s.grid->cell(Parked.x(), Parked.y()), QString("q"));
    QVERIFY(!s.grid->inplaceEditor()->isVisible());
    QVERIFY(s.grid->hasFocus());
    QCOMPARE(s.grid->topRow(), s.grid->verticalScrollBar()->maximum()); // the view went to the last row
}

void tst_StringGrid::characterAfterKeyMoveEditsReachedCell()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().park();
    s.grid->setFocus();
    connect(s.grid, &StringGrid::clicked, s.grid, [&] { s.grid->sheet().park(); });
    Sheet::key(Qt::Key_Down);
    QVERIFY(s.grid->inplaceEditor()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), 'Y');
    QCOMPARE(s.grid->cell(7, 100), QString("Y"));
}

void tst_StringGrid::rowCountPullsCurrentCell()
{
    Sheet s(100);
    QVERIFY(s.show());
    s.grid->sheet().park();
    QStringList events;
    connect(s.grid, &StringGrid::selectCell, s.grid,
            [&](int c, int r, bool &) { events << QString("select %1,%2").arg(c).arg(r); });
    QSignalSpy clicks(s.grid, &StringGrid::clicked);

    s.grid->setRowCount(101);

    QCOMPARE(events, QStringList{"select 7,100"});
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(s.current(), QPoint(7, 100));
    QCOMPARE(s.grid->selection(), QRect(7, 100, 1, 1));
    QCOMPARE(s.grid->cell(7, 100), QString());

    events.clear();
    s.grid->setColCount(5);
    QCOMPARE(events, QStringList{"select 4,100"});
    QCOMPARE(clicks.count(), 0);
}

void tst_StringGrid::rowCountKeepsParkedSheetWhenInside()
{
    Sheet s(101);
    s.grid->sheet().park();
    int selects = 0;
    connect(s.grid, &StringGrid::selectCell, s.grid, [&](int, int, bool &) { ++selects; });
    s.grid->setRowCount(101);
    QCOMPARE(selects, 0);
    QCOMPARE(s.current(), Parked);
}

void tst_StringGrid::setSelectionRaisesNothing()
{
    Sheet s;
    QVERIFY(s.show());
    s.grid->sheet().setCurrent(3, 1);
    s.grid->setFocus();
    Sheet::key(Qt::Key_Down);
    const int top = s.grid->topRow();
    int selects = 0;
    connect(s.grid, &StringGrid::selectCell, s.grid, [&](int, int, bool &) { ++selects; });
    QSignalSpy clicks(s.grid, &StringGrid::clicked);
    s.grid->setSelection(QRect(QPoint(2, 90), QPoint(4, 95)));
    QCOMPARE(selects, 0);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(s.grid->topRow(), top);
    QCOMPARE(s.grid->editorCell(), QPoint(3, 2));
    QCOMPARE(s.current(), QPoint(4, 95));
}

void tst_StringGrid::rowTitles_data()
{
    QTest::addColumn<int>("entries");
    QTest::newRow("150 entries") << 150;
    QTest::newRow("3 entries") << 3;
}

void tst_StringGrid::rowTitles()
{
    QFETCH(int, entries);
    Sheet s;
    QStringList titles;
    for (int i = 0; i < entries; ++i)
        titles << QString("item %1").arg(i);
    s.grid->setRowTitles(titles);
    QCOMPARE(s.grid->rowTitles(), titles);
    QCOMPARE(s.grid->cell(0, 0), QString("item 0"));
    for (int r = 1; r < 101; ++r)
        QCOMPARE(s.grid->cell(0, r), r < entries ? QString("item %1").arg(r) : QString());
    QCOMPARE(s.grid->cell(0, 101), QString());
}

void tst_StringGrid::pixels()
{
    Sheet s;
    s.grid->sheet().setCurrent(2, 2);
    QVERIFY(s.show());
    const QImage img = s.grid->viewport()->grab().toImage();
    const QRect title = s.grid->cellRect(3, 0);
    const QRect cell = s.grid->cellRect(3, 3);
    const QRect selected = s.grid->cellRect(2, 2);
    QCOMPARE(img.pixelColor(title.left() + 3, title.top() + 3), QColor(207, 200, 124));
    QCOMPARE(img.pixelColor(cell.left() + 3, cell.top() + 3), QColor(219, 226, 166));
    QCOMPARE(img.pixelColor(selected.left() + 3, selected.top() + 3), Colors::toQColor(Colors::clHighlight));
    // Raised bevel: lighter on the top edge, darker on the bottom edge.
    QCOMPARE(img.pixelColor(title.left() + 5, title.top()), Colors::toQColor(Colors::lighten(Colors::TitleCellColor)));
    QCOMPARE(img.pixelColor(title.left() + 5, title.bottom()), Colors::toQColor(Colors::darken(Colors::TitleCellColor)));
    // Two-pixel lines between columns and rows: cell, line, line, cell.
    const int x = cell.right();
    const int y = cell.top() + 5;
    QCOMPARE(img.pixelColor(x, y), QColor(219, 226, 166));
    QVERIFY(img.pixelColor(x + 1, y) != QColor(219, 226, 166));
    QCOMPARE(img.pixelColor(x + 2, y), img.pixelColor(x + 1, y));
    QCOMPARE(img.pixelColor(x + 3, y), QColor(219, 226, 166));
    QCOMPARE(s.grid->cellRect(4, 3).left(), x + 3);
    QCOMPARE(s.grid->cellRect(3, 4).top(), cell.bottom() + 3);
    QCOMPARE(title.width(), 70);
    QCOMPARE(s.grid->cellRect(0, 1).width(), 300);
    QCOMPARE(cell.height(), 24);
}

void tst_StringGrid::ampersandDrawnAsItself()
{
    // Drawn with mnemonics the text would lose its ampersand and so fewer pixels would be inked.
    Sheet s;
    s.grid->setCell(1, 1, "A&B");
    s.grid->setCell(1, 2, "AB");
    QVERIFY(s.show());
    const QImage img = s.grid->viewport()->grab().toImage();
    auto inked = [&](const QRect &r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += img.pixelColor(x, y) != QColor(219, 226, 166);
        return n;
    };
    QVERIFY(inked(s.grid->cellRect(1, 1).adjusted(2, 2, -2, -2)) > inked(s.grid->cellRect(1, 2).adjusted(2, 2, -2, -2)) + 10);
}

QTEST_MAIN(tst_StringGrid)
#include "tst_StringGrid.moc"
