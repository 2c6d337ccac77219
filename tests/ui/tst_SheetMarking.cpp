#include "common/WeekSheetFixture.h"
#include "model/SheetData.h"
#include "platform/ColorButton.h"
#include "platform/Colors.h"
#include "platform/EmiStringGrid.h"
#include "platform/Fonts.h"
#include "ui/SheetMarking.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

const QPoint Parked(SheetData::ParkedCol, SheetData::ParkedRow);

// One sheet page wired as the main window wires it: grid, arming button, location label, flag.
struct Page
{
    QWidget window;
    TEmiStringGrid *grid = new TEmiStringGrid(&window);
    TColorButton *button = new TColorButton(&window);
    QLabel *label = new QLabel(&window);
    bool armed = false;
    SheetMarking marking{grid, label, armed};

    explicit Page(int rows = 101)
    {
        configureWeekSheet(grid, rows, {"", "Runner Beans", "Salmon", "Cauliflower"});
        button->setGeometry(2, 480, 839, 33);
        button->setText("Click Each Time to Select");
        label->setGeometry(876, 483, 200, 30);
        window.resize(1100, 520);
        QObject::connect(button, &QAbstractButton::clicked, grid, [this] { marking.arm(); });
        QObject::connect(grid, &TEmiStringGrid::selectCell, grid,
                         [this](int c, int r, bool &can) { marking.selectCell(c, r, can); });
        QObject::connect(grid, &TEmiStringGrid::mouseUp, grid, [this] { marking.mouseUp(); });
        QObject::connect(grid, &TEmiStringGrid::clicked, grid, [this] { marking.click(); });
        ParkGrid(grid);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
    QPoint at(int col, int row) const { return grid->cellRect(col, row).center(); }
    void arm() { QTest::mouseClick(button, Qt::LeftButton); }
    void press(int col, int row, Qt::MouseButton b = Qt::LeftButton)
    {
        const QPoint pos = at(col, row);
        QTest::mousePress(grid->viewport(), b, {}, pos);
        QTest::mouseRelease(grid->viewport(), b, {}, pos);
    }
    static void key(int k, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
    }
    QPoint current() const { return {grid->col(), grid->row()}; }
    // The texts of the marking area and titles as they are saved: a change anywhere shows here.
    QStringList allCells() const
    {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts += grid->sheet().rows(r);
        return texts;
    }
};

} // namespace

class tst_SheetMarking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fonts::registerFonts(); }

    void locationTextCountsFromOne_data();
    void locationTextCountsFromOne();
    void parkGridLeavesNothingSelected();
    void disarmedPressMarksNothing();
    void armedPressMarks_data();
    void armedPressMarks();
    void armingTwiceGivesOneMark();
    void armedPressOutsideCellsOnlyDisarms_data();
    void armedPressOutsideCellsOnlyDisarms();
    void armedDoubleClickMarksOnce();
    void armedSheetStaysArmedThroughOtherWork();
    void armedParkedSheetMarksByKeys();
    void letterOnDisarmedParkedSheetChangesNoCell();
    void downThenTypingYMarks();
    void grownSheetPullsCurrentCell();
    void wheelOnParkedSheetDoesNothing();
    void buttonClickLeavesFocusOnSheet();
};

void tst_SheetMarking::locationTextCountsFromOne_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("monday, first item") << 1 << 1 << "Column 2,Row 2";
    QTest::newRow("sunday, last row") << 7 << 100 << "Column 8,Row 101";
}

void tst_SheetMarking::locationTextCountsFromOne()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QCOMPARE(locationText(col, row), text);
}

void tst_SheetMarking::parkGridLeavesNothingSelected()
{
    Page p;
    ParkGrid(p.grid);
    QVERIFY(p.grid->col() >= 8 && p.grid->row() >= 101);
    QVERIFY(p.grid->sheet().isParked());
    QVERIFY(!p.grid->selection().intersects(QRect(0, 0, 8, 101)));
}

void tst_SheetMarking::disarmedPressMarksNothing()
{
    Page p;
    QVERIFY(p.show());
    const QStringList before = p.allCells();
    p.press(2, 3);
    QCOMPARE(p.allCells(), before);
    QCOMPARE(p.label->text(), QString("Column 3,Row 4"));
    QCOMPARE(p.current(), Parked);
    // Nothing drawn highlighted: the pressed cell shows in the cell colour.
    const QImage img = p.grid->viewport()->grab().toImage();
    const QRect r = p.grid->cellRect(2, 3);
    QCOMPARE(img.pixelColor(r.left() + 3, r.top() + 3), QColor(219, 226, 166));
}

void tst_SheetMarking::armedPressMarks_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("empty") << "";
    QTest::newRow("space") << " ";
    QTest::newRow("lower-case y") << "y";
    QTest::newRow("other text") << "eaten";
    QTest::newRow("mark") << "Y";
}

void tst_SheetMarking::armedPressMarks()
{
    QFETCH(QString, before);
    Page p;
    QVERIFY(p.show());
    p.grid->setCell(4, 7, before);
    p.arm();
    QVERIFY(p.armed);
    p.press(4, 7);
    QCOMPARE(p.grid->cell(4, 7), QString("Y"));
    QVERIFY(!p.armed);
    QCOMPARE(p.label->text(), QString("Column 5,Row 8"));
    // Disarmed by the release: the next press marks nothing.
    p.press(5, 7);
    QCOMPARE(p.grid->cell(5, 7), QString());
}

void tst_SheetMarking::armingTwiceGivesOneMark()
{
    Page p;
    QVERIFY(p.show());
    p.arm();
    p.arm();
    const QStringList before = p.allCells();
    p.press(1, 1);
    p.press(2, 2);
    QStringList expected = before;
    expected[1 * 8 + 1] = "Y";
    QCOMPARE(p.allCells(), expected);
}

void tst_SheetMarking::armedPressOutsideCellsOnlyDisarms_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("button");
    QTest::newRow("row title") << QPoint(0, 2) << int(Qt::LeftButton);
    QTest::newRow("column title") << QPoint(3, 0) << int(Qt::LeftButton);
    QTest::newRow("below last row") << QPoint(-1, -1) << int(Qt::LeftButton);
    QTest::newRow("right button") << QPoint(3, 3) << int(Qt::RightButton);
}

void tst_SheetMarking::armedPressOutsideCellsOnlyDisarms()
{
    QFETCH(QPoint, cell);
    QFETCH(int, button);
    Page p(5); // a short sheet leaves empty area below its last row
    QVERIFY(p.show());
    p.label->setText("Column 2,Row 2");
    p.arm();
    const QStringList before = p.allCells();
    const QPoint pos = cell.x() < 0 ? QPoint(400, 300) : p.at(cell.x(), cell.y());
    QTest::mousePress(p.grid->viewport(), Qt::MouseButton(button), {}, pos);
    QTest::mouseRelease(p.grid->viewport(), Qt::MouseButton(button), {}, pos);
    QCOMPARE(p.allCells(), before);
    QCOMPARE(p.label->text(), QString("Column 2,Row 2"));
    QVERIFY(!p.armed);
}

void tst_SheetMarking::armedDoubleClickMarksOnce()
{
    Page p;
    QVERIFY(p.show());
    p.arm();
    const QStringList before = p.allCells();
    p.press(3, 2);
    QTest::mouseDClick(p.grid->viewport(), Qt::LeftButton, {}, p.at(3, 2));
    QTest::mouseRelease(p.grid->viewport(), Qt::LeftButton, {}, p.at(3, 2));
    QStringList expected = before;
    expected[2 * 8 + 3] = "Y";
    QCOMPARE(p.allCells(), expected);
    QVERIFY(!p.armed);
}

// Another page's work and other widgets leave the flag alone; only a release on the sheet clears it.
void tst_SheetMarking::armedSheetStaysArmedThroughOtherWork()
{
    Page health;
    Page indulge;
    QVERIFY(health.show());
    health.arm();
    QVERIFY(indulge.show());
    indulge.press(2, 2);
    indulge.arm();
    indulge.press(3, 3);
    QVERIFY(health.armed);
    health.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&health.window));
    health.press(6, 4);
    QCOMPARE(health.grid->cell(6, 4), QString("Y"));
    QCOMPARE(indulge.grid->cell(6, 4), QString());
}

void tst_SheetMarking::armedParkedSheetMarksByKeys()
{
    Page p;
    QVERIFY(p.show());
    p.grid->setFocus();
    p.arm();
    QVERIFY(p.grid->hasFocus());

    Page::key(Qt::Key_Down);
    QCOMPARE(p.grid->cell(7, 100), QString("Y"));
    QCOMPARE(p.label->text(), QString("Column 8,Row 101"));
    QCOMPARE(p.current(), Parked);

    Page::key(Qt::Key_Tab);
    QCOMPARE(p.grid->cell(1, 1), QString("Y"));
    QCOMPARE(p.label->text(), QString("Column 2,Row 2"));

    Page::key(Qt::Key_Home);
    QCOMPARE(p.grid->cell(1, 100), QString("Y"));
    QCOMPARE(p.label->text(), QString("Column 2,Row 101"));
    QVERIFY(p.armed);
}

void tst_SheetMarking::letterOnDisarmedParkedSheetChangesNoCell()
{
    Page p;
    QVERIFY(p.show());
    p.press(2, 2); // a click leaves the sheet focused and parked with no editor open
    const QStringList before = p.allCells();
    Page::key(Qt::Key_K);
    QCOMPARE(p.allCells(), before);
    QCOMPARE(p.label->text(), QString("Column 8,Row 101"));
    QVERIFY(!p.grid->cellRect(7, 100).isEmpty()); // the view went to the Sunday cell of the last row
    QCOMPARE(p.current(), Parked);
}

void tst_SheetMarking::downThenTypingYMarks()
{
    Page p;
    QVERIFY(p.show());
    p.grid->setFocus();
    Page::key(Qt::Key_Down);
    QCOMPARE(p.grid->cell(7, 100), QString());
    QTest::keyClick(QApplication::focusWidget(), 'Y');
    QCOMPARE(p.grid->cell(7, 100), QString("Y"));
}

// A sheet file of 100 rows: growing to 101 pulls the parked cell onto (7, 100), current and drawn
// selected, unmarked; a first armed press on that very cell does not mark it.
void tst_SheetMarking::grownSheetPullsCurrentCell()
{
    Page p(100);
    QVERIFY(p.show());
    p.grid->setRowCount(101);
    QCOMPARE(p.current(), QPoint(7, 100));
    QCOMPARE(p.grid->cell(7, 100), QString());
    QCOMPARE(p.label->text(), QString());

    p.grid->verticalScrollBar()->setValue(p.grid->verticalScrollBar()->maximum());
    const QRect r = p.grid->cellRect(7, 100);
    QVERIFY(!r.isEmpty());
    QCOMPARE(p.grid->viewport()->grab().toImage().pixelColor(r.left() + 3, r.top() + 3),
             Colors::toQColor(Colors::clHighlight));

    p.arm();
    p.press(7, 100);
    QCOMPARE(p.grid->cell(7, 100), QString());
    QCOMPARE(p.label->text(), QString("Column 8,Row 101"));
    QCOMPARE(p.current(), Parked);
    QVERIFY(!p.armed);
}

void tst_SheetMarking::wheelOnParkedSheetDoesNothing()
{
    Page p;
    QVERIFY(p.show());
    p.grid->setFocus();
    p.arm();
    const QStringList before = p.allCells();
    const int top = p.grid->topRow();
    for (int delta : {120, -120}) {
        const QPoint pos = p.at(3, 3);
        QWheelEvent e(pos, p.grid->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(p.grid->viewport(), &e);
    }
    QCOMPARE(p.allCells(), before);
    QCOMPARE(p.current(), Parked);
    QCOMPARE(p.grid->topRow(), top);
    QCOMPARE(p.label->text(), QString());
    QVERIFY(p.armed);
}

void tst_SheetMarking::buttonClickLeavesFocusOnSheet()
{
    Page p;
    QVERIFY(p.show());
    p.press(2, 2);
    QVERIFY(p.grid->hasFocus());
    p.arm();
    QVERIFY(p.grid->hasFocus());
}

QTEST_MAIN(tst_SheetMarking)
#include "tst_SheetMarking.moc"
