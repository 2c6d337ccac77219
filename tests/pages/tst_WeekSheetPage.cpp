#include "common/DataFolderBuilder.h"
#include "common/Named.h"
#include "model/SheetData.h"
#include "platform/ColorButton.h"
#include "platform/Colors.h"
#include "platform/StringGrid.h"
#include "platform/Fonts.h"
#include "platform/VivApplication.h"
#include "platform/PageControl.h"
#include "common/StartedWindow.h"
#include "pages/WeekSheetPage.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QPoint Parked(SheetData::ParkedCol, SheetData::ParkedRow);

// The real window after start-up on a folder whose sheet files hold the given number of rows, shown
// with one week-sheet page in front, its sheet wired to the window's handlers.
struct Page
{
    QTemporaryDir dir;
    std::unique_ptr<StartedWindow> form;
    StringGrid *grid;
    ColorButton *button;
    QLabel *label;
    WeekBook::Sheet sheet;

    explicit Page(int fileRows = 101, const char *gridName = "Health")
    {
        QByteArray sheetFile = QByteArray::number(fileRows) + "\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";
        // Empty row lines: no field, so every cell reads as empty text (an empty field reads as a
        // space).
        for (int r = 1; r < fileRows; ++r)
            sheetFile += "\r\n";
        const QByteArray items = "Runner Beans\r\nSalmon\r\nCauliflower\r\n\r\n";
        DataFolderBuilder()
            .file("indsave.txt", sheetFile)
            .file("hfood.txt", sheetFile)
            .file("EXEsave.txt", sheetFile)
            .file("mem1.txt", items)
            .file("mem2.txt", items)
            .file("mem3.txt", items)
            .write(dir.path());
        form = std::make_unique<StartedWindow>(dir.path());
        form->FormCreate();
        grid = named<StringGrid>(form.get(), gridName);
        const auto *page = qobject_cast<WeekSheetPage *>(grid->parentWidget());
        button = page->armingButton();
        label = page->location();
        sheet = gridName == QLatin1String("Health") ? WeekBook::Sheet::Health
            : gridName == QLatin1String("indulge") ? WeekBook::Sheet::Indulgence
                                                   : WeekBook::Sheet::Exercise;
        bringToFront();
    }
    void bringToFront() const { named<PageControl>(form.get(), "Tabber")->setActivePage(grid->parentWidget()); }
    bool show()
    {
        form->show();
        return QTest::qWaitForWindowActive(form.get());
    }
    bool armed() const { return form->book().isArmed(sheet); }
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

class tst_WeekSheetPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fonts::registerFonts(); }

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

void tst_WeekSheetPage::parkGridLeavesNothingSelected()
{
    Page p;
    QVERIFY(p.show());
    p.grid->sheet().setCurrent(2, 2);
    p.grid->sheet().park();
    QVERIFY(p.grid->col() >= 8 && p.grid->row() >= 101);
    QVERIFY(p.grid->sheet().isParked());
    QVERIFY(!p.grid->selection().intersects(QRect(0, 0, 8, 101)));
}

void tst_WeekSheetPage::disarmedPressMarksNothing()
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

void tst_WeekSheetPage::armedPressMarks_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("empty") << "";
    QTest::newRow("space") << " ";
    QTest::newRow("lower-case y") << "y";
    QTest::newRow("other text") << "eaten";
    QTest::newRow("mark") << "Y";
}

void tst_WeekSheetPage::armedPressMarks()
{
    QFETCH(QString, before);
    Page p;
    QVERIFY(p.show());
    p.grid->setCell(4, 7, before);
    p.arm();
    QVERIFY(p.armed());
    p.press(4, 7);
    QCOMPARE(p.grid->cell(4, 7), QString("Y"));
    QVERIFY(!p.armed());
    QCOMPARE(p.label->text(), QString("Column 5,Row 8"));
    // Disarmed by the release: the next press marks nothing.
    p.press(5, 7);
    QCOMPARE(p.grid->cell(5, 7), QString());
}

void tst_WeekSheetPage::armingTwiceGivesOneMark()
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

void tst_WeekSheetPage::armedPressOutsideCellsOnlyDisarms_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("button");
    QTest::newRow("row title") << QPoint(0, 2) << int(Qt::LeftButton);
    QTest::newRow("column title") << QPoint(3, 0) << int(Qt::LeftButton);
    QTest::newRow("below last row") << QPoint(-1, -1) << int(Qt::LeftButton);
    QTest::newRow("right button") << QPoint(3, 3) << int(Qt::RightButton);
}

void tst_WeekSheetPage::armedPressOutsideCellsOnlyDisarms()
{
    QFETCH(QPoint, cell);
    QFETCH(int, button);
    Page p;
    QVERIFY(p.show());
    // A short sheet leaves empty area below its last row.
    p.grid->setRowCount(5);
    p.grid->sheet().park();
    p.label->setText("Column 2,Row 2");
    p.arm();
    const QStringList before = p.allCells();
    const QPoint pos = cell.x() < 0 ? QPoint(400, 300) : p.at(cell.x(), cell.y());
    QTest::mousePress(p.grid->viewport(), Qt::MouseButton(button), {}, pos);
    QTest::mouseRelease(p.grid->viewport(), Qt::MouseButton(button), {}, pos);
    QCOMPARE(p.allCells(), before);
    QCOMPARE(p.label->text(), QString("Column 2,Row 2"));
    QVERIFY(!p.armed());
}

void tst_WeekSheetPage::armedDoubleClickMarksOnce()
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
    QVERIFY(!p.armed());
}

// Another page's work and other widgets leave the flag alone; only a release on the sheet clears it.
void tst_WeekSheetPage::armedSheetStaysArmedThroughOtherWork()
{
    Page health;
    QVERIFY(health.show());
    health.arm();
    auto *indulgeGrid = named<StringGrid>(health.form.get(), "indulge");
    named<PageControl>(health.form.get(), "Tabber")->setActivePage(indulgeGrid->parentWidget());
    QTest::mouseClick(indulgeGrid->viewport(), Qt::LeftButton, {}, indulgeGrid->cellRect(2, 2).center());
    QTest::mouseClick(named<ColorButton>(health.form.get(), "indbutton"), Qt::LeftButton);
    QTest::mouseClick(indulgeGrid->viewport(), Qt::LeftButton, {}, indulgeGrid->cellRect(3, 3).center());
    QCOMPARE(indulgeGrid->cell(3, 3), QString("Y"));
    QVERIFY(health.armed());
    health.bringToFront();
    health.press(6, 4);
    QCOMPARE(health.grid->cell(6, 4), QString("Y"));
    QCOMPARE(indulgeGrid->cell(6, 4), QString());
}

void tst_WeekSheetPage::armedParkedSheetMarksByKeys()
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
    QVERIFY(p.armed());
}

void tst_WeekSheetPage::letterOnDisarmedParkedSheetChangesNoCell()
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

void tst_WeekSheetPage::downThenTypingYMarks()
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
void tst_WeekSheetPage::grownSheetPullsCurrentCell()
{
    Page p(100);
    QVERIFY(p.show()); // showing the window gives each sheet 101 rows
    QCOMPARE(p.grid->rowCount(), 101);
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
    QVERIFY(!p.armed());
}

void tst_WeekSheetPage::wheelOnParkedSheetDoesNothing()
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
    QVERIFY(p.armed());
}

void tst_WeekSheetPage::buttonClickLeavesFocusOnSheet()
{
    Page p;
    QVERIFY(p.show());
    p.press(2, 2);
    QVERIFY(p.grid->hasFocus());
    p.arm();
    QVERIFY(p.grid->hasFocus());
}

int main(int argc, char *argv[])
{
    VivApplication app(argc, argv);
    tst_WeekSheetPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_WeekSheetPage.moc"
