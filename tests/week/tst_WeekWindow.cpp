// The Week window on the real main window, started over a folder: opened as a user opens it, marked
// from the keyboard and through the accessibility interface, and undone.

#include "common/ArchiveInMemory.h"
#include "common/ArchiveWeeks.h"
#include "common/DataFolderBuilder.h"
#include "common/FileHelpers.h"
#include "common/Named.h"
#include "common/StartedWindow.h"
#include "model/ArchiveSource.h"
#include "model/Clock.h"
#include "model/ItemCounter.h"
#include "model/ItemProgressModel.h"
#include "model/WeekArchive.h"
#include "model/WeekScore.h"
#include "model/YearCalendarModel.h"
#include "platform/UserSettings.h"
#include "platform/Announcer.h"
#include "platform/ColorButton.h"
#include "platform/ErrorHandler.h"
#include "platform/ListBox.h"
#include "platform/PageControl.h"
#include "platform/StringGrid.h"
#include "platform/VivApplication.h"
#include "week/MarkTableView.h"
#include "week/ProgressChart.h"
#include "week/WeekKeys.h"
#include "week/WeekWindow.h"
#include "week/YearCalendarView.h"
#include <QClipboard>
#include <QToolTip>
#include <QHelpEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QUndoStack>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Sheet = WeekBook::Sheet;

namespace {

// Builds a kept archive week calculated at 20:00 on the given day, with Salmon as its one marked
// item. The score is taken as given and not worked out from the marks, so a test may ask for 90 or
// 60 with the same two marks behind it.
ArchivedWeek week(QDate date, qint32 score)
{
    ArchivedWeek week;
    week.date = date;
    week.time = QTime(20, 0);
    week.score = score;
    week.status = ArchivedWeek::Status::Kept;
    // Bit 0 is Monday and bit 2 is Wednesday, so 0b101 gives Salmon two marked days a week. The
    // Items and Year tests count on this: one such week shows 2 days marked, two of them show 4.
    week.itemsOf(Sheet::Health).append({QStringLiteral("Salmon"), 0b101});
    return week;
}

} // namespace

// Each test, and each data row, gets a new folder and a main window started over it by init(), and
// cleanup() closes that window again. A test changes things through the book, the main window's
// controls or the Week window, then checks the result on another of these, since all of them show
// the same book. Messages given to the error reporter on the way are gathered and fail the test at
// its end. Tests that need an archive put an in-memory one in place before the Week window is
// opened.
class TestWeekWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void altWOpensItFromAnySheet();
    void spaceMarksAndTheSheetPageShowsIt();
    void markOnTheSheetPageShowsHere();
    void typingGoesToTheItem();
    void typeAheadKeepsEveryKeyAfterASpace();
    void selectAllAndDragsMarkNothing();
    void hintsShowNamesAsTheyAre();
    void cellActionTogglesTheMark();
    void cellSaysItemDayAndState();
    void exportWritesTheKindOfFileChosen_data();
    void exportWritesTheKindOfFileChosen();
    void undoTakesBackChangesMadeAnywhere_data();
    void undoTakesBackChangesMadeAnywhere();
    void opensOnToday();
    void calculateOnAnyDay_data();
    void calculateOnAnyDay();
    void deleteIsTold();
    void tabKeysTakeTheKeysIntoTheTab_data();
    void tabKeysTakeTheKeysIntoTheTab();
    void everyKeyOnceAndInTheHelp();
    void marksFollowAnItemAddedAboveThem();
    void tellsMarksLeftBesideAnotherName();
    void keepsItsPlace();
    void progressReadsTheEarlierTotals();
    void chartTellsEachBar();
    void tableAndChartShowTheSameWeek();
    void progressRowsCopyAsText();
    void itemsCellsSayTheirColumn();
    void countingIsShownAndSaidOnce();
    void yearTabShowsTheDays();

private:
    WeekWindow *open();
    // Opens the Week window if there is none yet. The table counts from 0 and has no column for
    // the names: index(0, 1) is the first item on Tuesday.
    MarkTableView *table(Sheet sheet) { return open()->table(sheet); }
    // The same mark on the main window's sheet page. Its cells are asked for by column, then row,
    // and column 0 holds the names, so the table's index(0, 1) is cell(2, 1) here. Swapping the
    // two numbers asks for another day of another item.
    StringGrid *grid(const char *name) { return named<StringGrid>(m_form.get(), name); }

    // Stays in place when a test resets m_form, so that a second start can read the same folder,
    // changed or not. Declared before m_form, it is also destroyed after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartedWindow> m_form;
    // Filled by the reporter that init() installs; anything still in it at cleanup() fails the
    // test.
    QStringList m_errors;
};

void TestWeekWindow::initTestCase()
{
    // The window's place goes to a test's own configuration folder, empty at first.
    QStandardPaths::setTestModeEnabled(true);
    // A place saved by an earlier run would otherwise decide the size and position of the first
    // window opened here.
    QFile::remove(UserSettings::path(UserSettings::WeekWindow));
    // Turned on by hand, as the run is offscreen and does not wait for an assistive tool to
    // attach.
    QAccessible::setActive(true);
}

// The reporter and the clock are set before the main window exists, so that errors during its
// start are gathered and whatever it reads of today is already the fixed day. If a check in here
// fails, Qt Test skips the test function.
void TestWeekWindow::init()
{
    m_errors.clear();
    VivApplication::instance()->setErrorReporter(
        [this](const QString &, const QString &text) { m_errors.append(text); });
    // A Wednesday, so today is column 2 of the tables, and the end of the week on Sunday is still
    // ahead.
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30)); });
    m_dir = std::make_unique<QTemporaryDir>();
    // The starting point of each test: one food mark, worth 30 points when the week is calculated,
    // one weekly total of 000450 and a running total of 450. The names in mem1.txt follow an empty
    // line, and Apple stands in row 1 of the grid, Salmon in row 2 and Soup in row 3.
    DataFolderBuilder()
        .sheet("hfood.txt", {{3, 2}}) // Wednesday of the second item, Salmon
        .file("mem1.txt", "\r\nApple\r\nSalmon\r\nSoup\r\n")
        .file("mem2.txt", "\r\nCake\r\n")
        .file("mem3.txt", "\r\nRun\r\n")
        .file("cfig.vtz", "000450\r\n")
        .file("tot.cfg", "450")
        .write(m_dir->path());
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    // Focus and key checks need an active window, so no test begins before this one is.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// The window goes first, so that an error reported while it closes is still in m_errors when the
// list is checked. A test whose own checks all passed fails here if something was reported, with
// the messages joined by a bar.
void TestWeekWindow::cleanup()
{
    m_form.reset();
    Clock::setNowForTesting({});
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'|')));
}

// Each row pairs the text of a filter in the dialog with the first line of the file it must give.
// The line end is part of the expected bytes, so a column added at the end of either layout fails
// the test as well.
void TestWeekWindow::exportWritesTheKindOfFileChosen_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("a line an item") << "CSV, a line for each marked item (*.csv)"
                                    << QByteArray("week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n");
    QTest::newRow("a row a week") << "CSV, one row a week (*.csv)"
                                  << QByteArray("week,date,time,score,status,Healthy Food points,Healthy Food marks,"
                                                "Indulgences points,Indulgences marks,Exercises points,Exercises marks\r\n");
}

// Export offers both layouts as kinds of file in its dialog: the one chosen is the one written.
void TestWeekWindow::exportWritesTheKindOfFileChosen()
{
    QFETCH(QString, filter);
    QFETCH(QByteArray, header);
    WeekWindow *week = open();
    // Calculating puts a week in the archive, so that there is one to export: dated by the fixed
    // clock, 2026-12-16 at 09:30, with a score of 30 for the one food mark.
    m_form->book().offerEndOfWeek();
    m_form->book().calculate();
    QTemporaryDir elsewhere;
    const QString path = elsewhere.filePath("vivelta-weeks.csv");
    // A modal dialog can hold up the click that opened it until it is closed, so the answers come
    // from a timer that goes on firing while the dialog is up. It meets two windows in turn: the
    // file dialog, then the message box.
    QTimer answering;
    bool chosen = false;
    QString told;
    connect(&answering, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // The dialog may still be the active one when the timer fires again 10 ms later; chosen
        // keeps it from being answered twice.
        if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !chosen) {
            chosen = true;
            dialog->selectNameFilter(filter);
            dialog->selectFile(path);
            // accept is protected in QFileDialog, so it is called by name. Queued, it runs after
            // this callback has returned, not from inside it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Stopped before the key closes the box. The stopped timer is also the sign, awaited
            // below, that both windows have been answered.
            answering.stop();
            told = box->text();
            QTest::keyClick(box, Qt::Key_Return); // the box that tells where the weeks went
        }
    });
    answering.start(10);
    named<QPushButton>(week, "weekExport")->click();
    QTRY_VERIFY(!answering.isActive());
    QCOMPARE(told, "The weeks were written to " + path + ".");
    const QByteArray written = fileBytes(path);
    QVERIFY2(written.startsWith(header), written.constData());
    // Both layouts have date, time, score and status next to each other after the week, so one
    // text fits either file. The score is written as a plain 30, without the leading zeros it has
    // in the list of totals.
    QVERIFY(written.contains(",2026-12-16,09:30:00,30,kept,"));
}

// Opens the window at the first call and gives the same one back after that, so tests may call it
// freely. It does not ask again for a window that is there, because openWeekWindow() also moves
// the keys to a sheet, as opensOnToday shows.
WeekWindow *TestWeekWindow::open()
{
    if (!m_form->weekWindow())
        m_form->openWeekWindow();
    return m_form->weekWindow();
}

void TestWeekWindow::altWOpensItFromAnySheet()
{
    QVERIFY(m_form->accessibleDescription().contains(QStringLiteral("Alt+W")));
    for (const char *name : {"Health", "indulge", "exergrid"}) {
        // The grid's page is brought to the front first, as a grid on a hidden page cannot take
        // the focus.
        named<PageControl>(m_form.get(), "Tabber")->setActivePage(grid(name)->parentWidget());
        grid(name)->setFocus();
        QTest::keyClick(grid(name), Qt::Key_W, Qt::AltModifier);
        QVERIFY(m_form->weekWindow());
        QVERIFY(QTest::qWaitForWindowExposed(m_form->weekWindow()));
        // The key reached no sheet: nothing moved to a corner, nothing was marked.
        QVERIFY(grid(name)->sheet().isParked());
        // The main window has to be active again before the next round, or the next Alt+W would be
        // pressed while another window has the keys. The exposed check above then shows that the
        // key opened the closed window anew.
        m_form->weekWindow()->close();
        m_form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    }
    // The one mark is Salmon's from init(): the W was typed into none of the three sheets as a
    // mark.
    QCOMPARE(markCount(m_form->book().sheet(Sheet::Health)), 1);
}

// Marks and unmarks one cell from the keyboard and reads the result on the main window's page.
// Right moves from Apple's Monday to its Tuesday, so Space acts on index(0, 1), which is cell(2,
// 1) there. The score so far is 60, as Salmon's mark from the start and Apple's new one give 30
// each.
void TestWeekWindow::spaceMarksAndTheSheetPageShowsIt()
{
    MarkTableView *health = table(Sheet::Health);
    QTRY_COMPARE(QApplication::activeWindow(), open());
    health->setFocus();
    health->setCurrentIndex(health->model()->index(0, 0));
    QTest::keyClick(health, Qt::Key_Right);
    QTest::keyClick(health, Qt::Key_Space);
    QCOMPARE(grid("Health")->cell(2, 1), QStringLiteral("Y")); // Apple, Tuesday
    QCOMPARE(named<QLabel>(open(), "weekScoreSoFar")->text(), QStringLiteral("Week score so far: 000060"));
    QTest::keyClick(health, Qt::Key_Space);
    QCOMPARE(grid("Health")->cell(2, 1), QString());
    // End and Home go to Sunday and Monday of the row.
    QTest::keyClick(health, Qt::Key_End);
    QCOMPARE(health->currentIndex(), health->model()->index(0, 6));
    QTest::keyClick(health, Qt::Key_Home);
    QCOMPARE(health->currentIndex(), health->model()->index(0, 0));
}

// The table shows a mark as a selected cell, and its check state says the same. A mark made
// through the book, as the sheet page makes it, must reach both without the table being touched.
void TestWeekWindow::markOnTheSheetPageShowsHere()
{
    MarkTableView *health = table(Sheet::Health);
    QVERIFY(health->selectionModel()->isSelected(health->model()->index(1, 2))); // Salmon, Wednesday
    // The sheet is armed before the cell is selected. Column 5, row 3 of the page is index(2, 4)
    // of the table.
    m_form->book().arm(Sheet::Health);
    m_form->book().selectCell(Sheet::Health, 5, 3); // Soup, Friday
    QVERIFY(health->selectionModel()->isSelected(health->model()->index(2, 4)));
    QCOMPARE(health->model()->data(health->model()->index(2, 4), Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

// Letters search the item names and keep the day. From Apple's Thursday, "s" alone would fit
// Salmon too, and "so" leaves Soup, still in column 3. The count stays at 1, so neither letter was
// taken as a mark.
void TestWeekWindow::typingGoesToTheItem()
{
    MarkTableView *health = table(Sheet::Health);
    health->setFocus();
    health->setCurrentIndex(health->model()->index(0, 3));
    QTest::keyClicks(health, "so");
    QCOMPARE(health->currentIndex(), health->model()->index(2, 3)); // Soup, the same day
    QCOMPARE(markCount(m_form->book().sheet(Sheet::Health)), 1);
}

// A week marked from the keyboard at speed: each letter 30 ms after the Space before it still
// goes to the search, and each Space marks the item the letters found.
void TestWeekWindow::typeAheadKeepsEveryKeyAfterASpace()
{
    MarkTableView *health = table(Sheet::Health);
    QTRY_COMPARE(QApplication::activeWindow(), open());
    health->setFocus();
    health->setCurrentIndex(health->model()->index(0, 0)); // Apple, Monday
    // The first s goes to Salmon, the second moves on to Soup, and a goes back to Apple, each
    // marked on Monday by the Space after it. With Salmon's Wednesday from the start that makes
    // the 4 marks counted below. A letter lost after a Space would leave the current cell where it
    // was, and the next Space would take its mark off again.
    for (const char key : {'s', ' ', 's', ' ', 'a', ' '})
        QTest::keyClick(health, key == ' ' ? Qt::Key_Space : Qt::Key(QChar(key).toUpper().unicode()), {}, 30);
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(health);
    const auto said = [view](int row) { return view->tableInterface()->cellAt(row, 0)->text(QAccessible::Name); };
    QCOMPARE(said(0), QStringLiteral("Apple, Monday, marked"));
    QCOMPARE(said(1), QStringLiteral("Salmon, Monday, marked"));
    QCOMPARE(said(2), QStringLiteral("Soup, Monday, marked"));
    QCOMPARE(markCount(m_form->book().sheet(Sheet::Health)), 4);
}

// An item's name comes from a data file: in a hint it is the characters it is, never markup.
void TestWeekWindow::hintsShowNamesAsTheyAre()
{
    MarkTableView *health = table(Sheet::Health);
    QTRY_COMPARE(QApplication::activeWindow(), open());
    // Column 0 of row 1 holds Apple's name, so the markup stands in for a name read from a file.
    grid("Health")->sheet().setCell(0, 1, QStringLiteral("<b>Apple</b><img src=\"x.png\">"));
    const QRect cell = health->visualRect(health->model()->index(0, 1));
    // The help event is sent straight to the viewport at the middle of Apple's Tuesday, which
    // spares the test the wait for a hovering mouse.
    QHelpEvent help(QEvent::ToolTip, cell.center(), health->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(health->viewport(), &help);
    QLabel *tip = nullptr;
    // Qt shows a tooltip in a top-level widget of a private class derived from QLabel, so it is
    // looked for by class name. It must be visible too, as a hidden tip may still be in the list.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible())
            tip = qobject_cast<QLabel *>(window);
    }
    QVERIFY(tip);
    QCOMPARE(tip->text(), QStringLiteral("<b>Apple</b><img src=\"x.png\">, Tuesday, not marked"));
    QCOMPARE(tip->textFormat(), Qt::PlainText);
    // Leaves no tip on the screen for a later test to find.
    QToolTip::hideText();
}

// As marks are shown as the selection, a table with Qt's usual selecting would mark all 21 cells
// on Ctrl+A, or on a drag from the first cell to the last. Here 2 marks are left at the end:
// Salmon's Wednesday from the start and Apple's Monday, where the mouse was pressed.
void TestWeekWindow::selectAllAndDragsMarkNothing()
{
    MarkTableView *health = table(Sheet::Health);
    health->setFocus();
    QTest::keyClick(health, Qt::Key_A, Qt::ControlModifier);
    const QRect from = health->visualRect(health->model()->index(0, 0));
    const QRect to = health->visualRect(health->model()->index(2, 6));
    QTest::mousePress(health->viewport(), Qt::LeftButton, {}, from.center());
    // Built by hand to hold the left button down during the move, which is what makes it a drag:
    // no button changed, but the left one is pressed.
    QMouseEvent move(QEvent::MouseMove, QPointF(to.center()), health->viewport()->mapToGlobal(QPointF(to.center())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(health->viewport(), &move);
    QTest::mouseRelease(health->viewport(), Qt::LeftButton, {}, to.center());
    // The press marked its own cell and nothing else.
    QCOMPARE(markCount(m_form->book().sheet(Sheet::Health)), 2);
    QCOMPARE(grid("Health")->cell(1, 1), QStringLiteral("Y"));
}

// The mark is made the way an assistive tool does it, through the cell's toggle action. The same
// cell interface is asked again after each action, so its state has to follow the book. Row 0,
// column 6 of the table is cell(7, 1) on the page.
void TestWeekWindow::cellActionTogglesTheMark()
{
    MarkTableView *health = table(Sheet::Health);
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(health);
    QVERIFY(view && view->tableInterface());
    QAccessibleInterface *cell = view->tableInterface()->cellAt(0, 6); // Apple, Sunday
    QVERIFY(cell && cell->actionInterface());
    const QString toggle = QAccessibleActionInterface::toggleAction();
    QVERIFY(cell->actionInterface()->actionNames().contains(toggle));
    cell->actionInterface()->doAction(toggle);
    QCOMPARE(grid("Health")->cell(7, 1), QStringLiteral("Y"));
    QVERIFY(cell->state().selected);
    cell->actionInterface()->doAction(toggle);
    QCOMPARE(grid("Health")->cell(7, 1), QString());
    QVERIFY(!cell->state().selected);
}

// A cell is said alike wherever it is heard: in this window, on the sheet page, and in the undo;
// this window tells today's day as today.
void TestWeekWindow::cellSaysItemDayAndState()
{
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(table(Sheet::Health));
    QAccessibleInterface *page = QAccessible::queryAccessibleInterface(grid("Health"));
    // Takes the page's numbers, where row 0 and column 0 are headings, and takes one off each for
    // the table.
    const auto here = [&](int row, int col) {
        return view->tableInterface()->cellAt(row - 1, col - 1)->text(QAccessible::Name);
    };
    // Gives the cell's text in this window after checking that the sheet page says the same. The
    // comparison sits in a lambda of its own because a failing QCOMPARE returns without a value,
    // which a function returning a string cannot do.
    const auto heard = [&](int row, int col) {
        const QString said = here(row, col);
        [&] { QCOMPARE(page->tableInterface()->cellAt(row, col)->text(QAccessible::Name), said); }();
        return said;
    };
    // Today's cell is the one place where the two texts differ, so it is compared with here() and
    // not with heard().
    QCOMPARE(here(2, 3), QStringLiteral("Salmon, Wednesday (today), marked"));
    QCOMPARE(page->tableInterface()->cellAt(2, 3)->text(QAccessible::Name), QStringLiteral("Salmon, Wednesday, marked"));
    QCOMPARE(heard(2, 2), QStringLiteral("Salmon, Tuesday, not marked"));
    QCOMPARE(view->tableInterface()->rowDescription(1), QStringLiteral("Salmon"));
    view->tableInterface()->cellAt(1, 1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(heard(2, 2), QStringLiteral("Salmon, Tuesday, marked"));
    QCOMPARE(m_form->book().history()->undoText(), QStringLiteral("Mark Salmon on Tuesday"));
    // A small y is no mark: both places say so, and add the character found in the cell.
    grid("Health")->sheet().setCell(2, 2, QStringLiteral("y"));
    QCOMPARE(heard(2, 2), QStringLiteral("Salmon, Tuesday, not marked (y)"));
}

// Each change is named by a word that the test body branches on; a word it does not know would
// fall through to its last branch, the one that removes a total.
void TestWeekWindow::undoTakesBackChangesMadeAnywhere_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a mark on the sheet page") << "mark";
    QTest::newRow("Calculate on the Main page") << "calculate";
    QTest::newRow("Delete on the Main page") << "delete";
    QTest::newRow("a weekly total's Delete key") << "remove total";
}

void TestWeekWindow::undoTakesBackChangesMadeAnywhere()
{
    QFETCH(QString, change);
    WeekBook &book = m_form->book();
    book.offerEndOfWeek();
    // For Delete the week is calculated first, before the state to return to is noted. One undo
    // must then bring back the marks alone and leave the new total in the list.
    if (change == QLatin1String("delete"))
        named<ColorButton>(m_form.get(), "totalise")->click();
    const QByteArray before = grid("Health")->sheet().rows(2).join(u',').toUtf8();
    const QStringList totalsBefore = book.totals()->entries();
    const qint32 runningBefore = book.runningTotal();

    if (change == QLatin1String("mark")) {
        book.arm(Sheet::Health);
        book.selectCell(Sheet::Health, 1, 2);
    } else if (change == QLatin1String("calculate")) {
        named<ColorButton>(m_form.get(), "totalise")->click();
        QCOMPARE(book.runningTotal(), runningBefore + 30);
    } else if (change == QLatin1String("delete")) {
        named<ColorButton>(m_form.get(), "erase1")->click();
        QCOMPARE(markCount(book.sheet(Sheet::Health)), 0);
    } else {
        ListBox *keeper = named<ListBox>(m_form.get(), "keeper");
        keeper->setCurrentIndex(keeper->model()->index(0, 0));
        QTest::keyClick(keeper, Qt::Key_Delete);
        QCOMPARE(book.totals()->entries().size(), totalsBefore.size() - 1);
    }

    WeekWindow *week = open();
    QTRY_COMPARE(QApplication::activeWindow(), week);
    // The change was made in the main window and the key is pressed in the Week window, so this
    // works only if both share one history. Marks, totals and running total are all compared,
    // since Calculate changes more than one of them.
    QTest::keyClick(week->table(Sheet::Health), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(grid("Health")->sheet().rows(2).join(u',').toUtf8(), before);
    QCOMPARE(book.totals()->entries(), totalsBefore);
    QCOMPARE(book.runningTotal(), runningBefore);
    // Redo must make the same change again: no marks after Delete, Salmon's Monday after the mark,
    // and a list of totals unlike the one before for the other two.
    QTest::keyClick(week->table(Sheet::Health), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    if (change == QLatin1String("delete"))
        QCOMPARE(markCount(book.sheet(Sheet::Health)), 0);
    else if (change == QLatin1String("mark"))
        QCOMPARE(grid("Health")->cell(1, 2), QStringLiteral("Y"));
    else
        QVERIFY(book.totals()->entries() != totalsBefore);
}

// A window opened from the main window starts on today's day of the first sheet, the keys there.
void TestWeekWindow::opensOnToday()
{
    WeekWindow *week = open();
    QTRY_COMPARE(QApplication::activeWindow(), week);
    QAccessibleInterface *focus = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    QVERIFY(focus && focus->tableInterface());
    const QModelIndex current = week->table(Sheet::Health)->currentIndex();
    QCOMPARE(focus->tableInterface()->cellAt(current.row(), current.column())->text(QAccessible::Name),
             QStringLiteral("Apple, Wednesday (today), not marked"));
    QCOMPARE(focus->tableInterface()->columnDescription(current.column()), QStringLiteral("Wed 16 Dec"));
    // Opened on another sheet, on the same day.
    m_form->openWeekWindow(Sheet::Exercise);
    QCOMPARE(QApplication::focusWidget(), week->table(Sheet::Exercise));
    QCOMPARE(week->table(Sheet::Exercise)->currentIndex().column(), 2);
}

// When offered is true the end of the week is offered before the button is pressed, which is what
// Sunday or the day name does, and no question follows. Otherwise the fixed Wednesday makes
// Calculate ask.
void TestWeekWindow::calculateOnAnyDay_data()
{
    QTest::addColumn<bool>("offered");
    QTest::addColumn<int>("answer"); // the key that answers the question, 0 when none is asked
    QTest::addColumn<bool>("calculated");
    QTest::newRow("Sunday, or the day name used: no question") << true << 0 << true;
    QTest::newRow("before Sunday, Return says Yes") << false << int(Qt::Key_Return) << true;
    QTest::newRow("before Sunday, Escape says No") << false << int(Qt::Key_Escape) << false;
}

// Calculate is offered on any day, pressed here through its accessible action: before Sunday it
// asks first, and Yes does what the day name and Calculate do on the Main page.
void TestWeekWindow::calculateOnAnyDay()
{
    QFETCH(bool, offered);
    QFETCH(int, answer);
    QFETCH(bool, calculated);
    WeekWindow *week = open();
    if (offered)
        m_form->book().offerEndOfWeek();
    auto *calculate = named<QPushButton>(week, "weekCalculate");
    QVERIFY(calculate->isEnabled());
    // The box is answered with its key as soon as it shows.
    QString asked;
    QTimer answering;
    // Fires while the question is up and holds the press. The timer is stopped before the key is
    // sent, so one box gets one answer. With no box it just goes on looking, and asked stays
    // empty, which is what the row without a question expects.
    connect(&answering, &QTimer::timeout, [&asked, &answering, answer] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            answering.stop();
            asked = named<QLabel>(box, "qt_msgbox_label")->text();
            QTest::keyClick(box, Qt::Key(answer));
        }
    });
    answering.start(10);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(calculate);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The accessible press returns before the button has been clicked, so the test waits: for the
    // question where one is due, otherwise for a fixed time long enough for the press to finish.
    if (answer != 0)
        QTRY_VERIFY(!asked.isEmpty());
    else
        QTest::qWait(300); // the press is animated
    QCOMPARE(asked.isEmpty(), answer == 0);
    if (answer != 0)
        QCOMPARE(asked, QStringLiteral("The week ends on Sunday. End it now and calculate its score?"));
    // With Yes, or no question, the one food mark gives 30, the list gains 000030 and the running
    // total goes from 450 to 480. With No all three stay as they were.
    QCOMPARE(m_form->book().weekScore(), calculated ? 30 : 0);
    QCOMPARE(m_form->book().totals()->entries(),
             calculated ? (QStringList{"000450", "000030"}) : QStringList{"000450"});
    QCOMPARE(m_form->book().runningTotal(), calculated ? 480 : 450);
    // As on the Main page: Calculate used up there, Delete offered everywhere.
    QVERIFY(!named<ColorButton>(m_form.get(), "totalise")->isEnabled());
    QCOMPARE(named<QPushButton>(week, "weekDelete")->isEnabled(), calculated);
    QCOMPARE(named<ColorButton>(m_form.get(), "erase1")->isEnabled(), calculated);
}

// Delete clears the marks without a Calculate before it, once the end of the week is offered. The
// window is awaited as the active one because a window speaks only while the user is in it, and
// the text told names the key that brings the marks back.
void TestWeekWindow::deleteIsTold()
{
    WeekWindow *week = open();
    QTRY_COMPARE(QApplication::activeWindow(), week);
    m_form->book().offerEndOfWeek();
    named<QPushButton>(week, "weekDelete")->click();
    QCOMPARE(markCount(m_form->book().sheet(Sheet::Health)), 0);
    QCOMPARE(named<Announcer>(week, "announcer")->accessibleName(), QStringLiteral("Marks cleared; Ctrl+Z brings them back"));
}

void TestWeekWindow::tabKeysTakeTheKeysIntoTheTab_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus"); // the object that takes the keys
    QTest::newRow("Alt+I") << int(Qt::Key_I) << "weekTable1";
    QTest::newRow("Alt+X") << int(Qt::Key_X) << "weekTable2";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << "weekTable0";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << "progressChart";
    QTest::newRow("Alt+T") << int(Qt::Key_T) << "itemsTable";
}

void TestWeekWindow::tabKeysTakeTheKeysIntoTheTab()
{
    QFETCH(int, key);
    QFETCH(QString, focus);
    WeekWindow *week = open();
    QTRY_COMPARE(QApplication::activeWindow(), week);
    // The window opens with the keys in the Healthy Food table, so Alt+H would pass without doing
    // a thing. Starting from a button makes each row prove that its key moved the focus.
    named<QPushButton>(week, "weekCalculate")->setFocus();
    QTest::keyClick(week, Qt::Key(key), Qt::AltModifier);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

// Each key of the window once: no two Alt keys alike, and every one of them, and every shortcut,
// in the help.
void TestWeekWindow::everyKeyOnceAndInTheHelp()
{
    WeekWindow *week = open();
    QStringList texts;
    auto *tabs = named<QTabWidget>(week, "weekTabs");
    for (int tab = 0; tab < tabs->count(); ++tab)
        texts << tabs->tabText(tab);
    for (QAbstractButton *button : week->findChildren<QAbstractButton *>())
        texts << button->text();
    for (QLabel *label : week->findChildren<QLabel *>()) {
        if (label->buddy())
            texts << label->text();
    }
    QList<QKeySequence> keys;
    for (const QString &text : std::as_const(texts)) {
        // Gives Alt+Y for "&Year" and an empty sequence for a text without an ampersand, which is
        // passed over.
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        if (mnemonic.isEmpty())
            continue;
        QVERIFY2(!keys.contains(mnemonic), qPrintable(QStringLiteral("%1 is taken twice").arg(mnemonic.toString())));
        keys << mnemonic;
    }
    // Guards the test itself: if the searches above found little or nothing, the checks would pass
    // without having compared any keys.
    QVERIFY(keys.size() >= 12);
    // Shortcuts are added after the search for doubles, so they are checked against the help but
    // not against the Alt keys or one another.
    for (QAction *action : week->findChildren<QAction *>())
        keys << action->shortcuts();
    const QString help = WeekKeys::helpText();
    for (const QKeySequence &key : std::as_const(keys))
        QVERIFY2(help.contains(key.toString(QKeySequence::NativeText)), qPrintable(key.toString()));
}

// Salmon marked on Tuesday, then Kale added to the list: at the next start the mark is Salmon's
// still, as a screen reader hears it.
void TestWeekWindow::marksFollowAnItemAddedAboveThem()
{
    // The first window is gone before its files are written anew, and the next one reads them from
    // the start. The sheet is written with the names its marks were made beside, which is what
    // lets a mark be matched to its item later.
    m_form.reset();
    DataFolderBuilder()
        .sheet("hfood.txt", {{2, 2}}, 101, {"Apple", "Salmon", "Soup"})
        .file("mem1.txt", "\r\nApple\r\nSalmon\r\nSoup\r\nKale\r\n")
        .write(m_dir->path());
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(table(Sheet::Health));
    // Kale is last in the file but is shown second, between Apple and Salmon. Salmon has moved
    // from row 1 of the table to row 2 and its mark with it; a mark kept by its row would now be
    // Kale's.
    QCOMPARE(view->tableInterface()->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("Salmon, Tuesday, marked"));
    QCOMPARE(view->tableInterface()->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("Kale, Tuesday, not marked"));
    // Every mark found its item, so there is nothing to give notice of.
    QVERIFY(named<QLabel>(open(), "weekNotice")->isHidden());
}

// Porridge takes the second place in the list, where Salmon was. The mark has no item to follow,
// so it stays in its row, and the notice names the sheet, the old name and the new one.
void TestWeekWindow::tellsMarksLeftBesideAnotherName()
{
    // The Wednesday mark stood beside Salmon; the list no longer holds Salmon.
    m_form.reset();
    DataFolderBuilder()
        .sheet("hfood.txt", {{3, 2}}, 101, {"Apple", "Salmon", "Soup"})
        .file("mem1.txt", "\r\nApple\r\nPorridge\r\nSoup\r\n")
        .write(m_dir->path());
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    WeekWindow *week = open();
    auto *notice = named<QLabel>(week, "weekNotice");
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("The item lists changed since the week's marks were made, and some marks "
                                            "could not follow their item. Healthy Food: the marks made beside "
                                            "Salmon now stand beside Porridge."));
}

// Both windows are replaced between the two sizes, so 640 by 480 can come back only from what was
// saved outside them. The Week window is closed before the main window goes. The position is not
// compared, just the size.
void TestWeekWindow::keepsItsPlace()
{
    WeekWindow *week = open();
    QVERIFY(QTest::qWaitForWindowExposed(week));
    week->setGeometry(QRect(70, 80, 640, 480));
    week->close();
    m_form.reset();
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    m_form->openWeekWindow();
    QCOMPARE(m_form->weekWindow()->size(), QSize(640, 480));
}

void TestWeekWindow::progressReadsTheEarlierTotals()
{
    // cfig.vtz holds 000450 from before the archive, then the week the archive knows.
    ArchiveInMemory archive;
    archive.weeks.setWeeks({week(QDate(2026, 12, 13), 60)});
    // The list now holds 000450 and 000060, while the archive knows one week, of 60. agreeWith()
    // sets the archive beside the list, and the 450 is left as a week without a date. The running
    // total is set to 450 + 60 = 510 to fit.
    m_form->book().totals()->append(QStringLiteral("000060"));
    archive.weeks.agreeWith(m_form->book().totals()->entries());
    m_form->book().setRunningTotal(510);
    m_form->setArchiveSource(&archive);
    WeekWindow *window = open();
    window->showTab(WeekKeys::Key::ProgressTab);
    named<QComboBox>(window, "progressRange")->setCurrentIndex(2); // everything
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(named<QTableView>(window, "progressTable"));
    QVERIFY(table && table->tableInterface());
    // The undated total comes first, with a running total of 450, then the archive's week with
    // 510.
    QCOMPARE(table->tableInterface()->rowCount(), 2);
    QCOMPARE(table->tableInterface()->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("000450"));
    QCOMPARE(table->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("000450"));
    QCOMPARE(table->tableInterface()->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("000060"));
    QCOMPARE(table->tableInterface()->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("000510"));
    QVERIFY(
        table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name).startsWith(QStringLiteral("Undated week 1")));
    window->showTab(WeekKeys::Key::ItemsTab);
    // Every item the sheets list, Salmon with its marks and the others with none.
    QAbstractItemModel *items = named<QTableView>(window, "itemsTable")->model();
    QStringList rows;
    for (int row = 0; row < items->rowCount(); ++row)
        rows << items->index(row, ItemProgressModel::ItemColumn).data().toString() + u' '
                + items->index(row, ItemProgressModel::Days4Column).data().toString();
    // Salmon's 2 is the Monday and Wednesday of the one archived week. The five rows go sheet by
    // sheet, in the order of the lists.
    QCOMPARE(rows, (QStringList{"Apple 0", "Salmon 2", "Soup 0", "Cake 0", "Run 0"}));
}

// The chart starts on its last bar, 1, and Left takes it to bar 0, the week of 90. Through the
// accessibility interface each bar is a child with a name and a selected state, and the numbering
// of the children is that of the bars.
void TestWeekWindow::chartTellsEachBar()
{
    ArchiveInMemory archive;
    archive.weeks.setWeeks({week(QDate(2026, 12, 6), 90), week(QDate(2026, 12, 13), 60)});
    m_form->book().totals()->setEntries({QStringLiteral("000090"), QStringLiteral("000060")});
    m_form->setArchiveSource(&archive);
    WeekWindow *window = open();
    window->showTab(WeekKeys::Key::ProgressTab);
    auto *chart = named<ProgressChart>(window, "progressChart");
    QCOMPARE(chart->bars().size(), 2);
    QCOMPARE(chart->currentBar(), 1);
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Left);
    // Each week is a child of the chart, which a screen reader is taken to and reads.
    QAccessibleInterface *weeks = QAccessible::queryAccessibleInterface(chart);
    QCOMPARE(weeks->childCount(), 2);
    QAccessibleInterface *first = weeks->child(0);
    QVERIFY(first->text(QAccessible::Name).contains(QStringLiteral("score 000090")));
    // The archived date is the Sunday that ends the week: 6 December gives 30 November as its
    // Monday.
    QVERIFY(first->text(QAccessible::Name).startsWith(QStringLiteral("Week of 30 November to 6 December 2026")));
    QVERIFY(first->state().selected);
    QVERIFY(!weeks->child(1)->state().selected);
    QCOMPARE(weeks->indexOfChild(first), 0);
    // The table follows the chart.
    QCOMPARE(named<QTableView>(window, "progressTable")->currentIndex().row(), 0);
    // barRect() and barAt() must undo each other: the middle of bar 1 is found as bar 1. A click
    // on the chart depends on such a match.
    QVERIFY(!chart->barRect(0).isEmpty());
    QCOMPARE(chart->barAt(chart->barRect(1).center()), 1);
}

// The chart and the table show the same week, whichever of the two moved, and after End the chart
// shows the last of years of weeks.
void TestWeekWindow::tableAndChartShowTheSameWeek()
{
    ArchiveInMemory archive;
    QList<ArchivedWeek> weeks;
    QStringList totals;
    // Sundays seven days apart, from 18 December 2016 to 29 November 2026, so the last week still
    // lies before the fixed clock. The list gets one total for each week, to agree with the
    // archive.
    for (int i = 0; i < 520; ++i) {
        weeks << week(QDate(2016, 12, 18).addDays(7 * i), 60);
        totals << QStringLiteral("000060");
    }
    archive.weeks.setWeeks(weeks);
    m_form->book().totals()->setEntries(totals);
    m_form->setArchiveSource(&archive);
    WeekWindow *window = open();
    window->resize(700, 500);
    window->showTab(WeekKeys::Key::ProgressTab);
    named<QComboBox>(window, "progressRange")->setCurrentIndex(2); // everything
    auto *chart = named<ProgressChart>(window, "progressChart");
    auto *table = named<QTableView>(window, "progressTable");
    QVERIFY(QTest::qWaitForWindowExposed(window));
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Home);
    QCOMPARE(table->currentIndex().row(), 0);
    // A bar scrolled out of view has an empty rectangle. At the window's 700 pixels the 520 bars
    // do not fit together, so with the first week shown the last is out of sight.
    QVERIFY(chart->barRect(519).isEmpty());
    QTest::keyClick(chart, Qt::Key_End);
    QCOMPARE(table->currentIndex().row(), 519);
    // It is not enough that the bar is the current one: the chart has to scroll until the whole
    // bar lies within the viewport.
    QVERIFY(chart->viewport()->rect().contains(chart->barRect(519)));
    table->setFocus();
    // Now the other way round: the table moves to week 3 and the chart, still standing at its end,
    // has to follow and scroll back.
    table->setCurrentIndex(table->model()->index(3, 0));
    QCOMPARE(chart->currentBar(), 3);
    QVERIFY(chart->viewport()->rect().contains(chart->barRect(3)));
    QVERIFY(table->visualRect(table->currentIndex()).intersects(table->viewport()->rect()));
}

// Copied rows come with a heading line, and tabs between the columns, so they can be pasted into a
// spreadsheet. The running totals are 90 and then 90 + 60 = 150. The first column is a text for
// the date, so each line is compared by its end.
void TestWeekWindow::progressRowsCopyAsText()
{
    ArchiveInMemory archive;
    archive.weeks.setWeeks({week(QDate(2026, 12, 6), 90), week(QDate(2026, 12, 13), 60)});
    m_form->book().totals()->setEntries({QStringLiteral("000090"), QStringLiteral("000060")});
    m_form->book().setRunningTotal(150);
    m_form->setArchiveSource(&archive);
    WeekWindow *window = open();
    window->showTab(WeekKeys::Key::ProgressTab);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    auto *table = named<QTableView>(window, "progressTable");
    table->setFocus();
    table->selectAll();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("Calculated\tScore\tRunning total"));
    QVERIFY(lines.value(1).endsWith(QStringLiteral("\t000090\t000090")));
    QVERIFY(lines.value(2).endsWith(QStringLiteral("\t000060\t000150")));
    // The tabs are read without their mnemonics.
    QCOMPARE(named<QTabWidget>(window, "weekTabs")->tabBar()->accessibleTabName(0), QStringLiteral("Healthy Food"));
}

// A screen reader reads each figure of the Items table with its column's name.
void TestWeekWindow::itemsCellsSayTheirColumn()
{
    ArchiveInMemory archive;
    // Two weeks one after the other, each with Salmon on Monday and Wednesday: 2 + 2 makes the 4
    // days, and the streak is 2 weeks.
    archive.weeks.setWeeks({week(QDate(2026, 12, 6), 60), week(QDate(2026, 12, 13), 60)});
    m_form->setArchiveSource(&archive);
    WeekWindow *window = open();
    window->showTab(WeekKeys::Key::ItemsTab);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(named<QTableView>(window, "itemsTable"));
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->tableInterface()->cellAt(1, ItemProgressModel::ItemColumn)->text(QAccessible::Name),
             QStringLiteral("Item: Salmon"));
    QCOMPARE(table->tableInterface()->cellAt(1, ItemProgressModel::Days4Column)->text(QAccessible::Name),
             QStringLiteral("Days marked in the last 4 weeks: 4"));
    QCOMPARE(table->tableInterface()->cellAt(1, ItemProgressModel::CurrentStreakColumn)->text(QAccessible::Name),
             QStringLiteral("Weeks in a row with a mark, up to the last: 2 weeks"));
    // An item never marked is there, with its zeros.
    QCOMPARE(table->tableInterface()->cellAt(3, ItemProgressModel::ItemColumn)->text(QAccessible::Name),
             QStringLiteral("Item: Cake"));
    QCOMPARE(table->tableInterface()->cellAt(3, ItemProgressModel::LongestStreakColumn)->text(QAccessible::Name),
             QStringLiteral("The most weeks in a row with this indulgence: 0 weeks"));
}

// Years of weeks are counted a slice at a time: the window goes on taking keys, shows that it is
// counting and says so once, then says it is done.
void TestWeekWindow::countingIsShownAndSaidOnce()
{
    ArchiveInMemory archive;
    archive.weeks.setWeeks(longArchive(10, 30));
    m_form->setArchiveSource(&archive);
    WeekWindow *window = open();
    // Only the window the user is in speaks.
    QTRY_COMPARE(QApplication::activeWindow(), window);
    auto *counter = window->findChild<ItemCounter *>();
    QVERIFY(counter);
    // Keeps each slice small, so that the count is still under way at the checks that follow. They
    // run straight after showTab(), before the event loop has had time to finish the work.
    counter->setSliceBudget(1000);
    // Looks among the window's own children and no deeper, so an announcer inside one of the pages
    // would not be taken for it.
    auto *announcer = window->findChild<QWidget *>(QStringLiteral("announcer"), Qt::FindDirectChildrenOnly);
    window->showTab(WeekKeys::Key::ItemsTab);
    QWidget *items = named<QWidget>(window, "itemsPage");
    auto *status = items->findChild<QLabel *>(QStringLiteral("countingStatus"));
    QVERIFY(counter->isCounting());
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), QStringLiteral("Counting the weeks…"));
    QCOMPARE(announcer->accessibleName(), QStringLiteral("Counting the weeks…"));
    // The Year tab, brought to the front meanwhile, shows the same count under way.
    window->showTab(WeekKeys::Key::YearTab);
    // Changing the tab must neither stop the count nor finish it; the Year page has a status label
    // of its own under the same name, found through its page.
    QVERIFY(counter->isCounting());
    QVERIFY(named<QWidget>(window, "yearPage")->findChild<QLabel *>(QStringLiteral("countingStatus"))->isVisible());
    window->showTab(WeekKeys::Key::ItemsTab);
    // Keys are taken between two slices.
    QTest::keyClick(named<QTableView>(window, "itemsTable"), Qt::Key_Down);
    QVERIFY(counter->isCounting());
    // Waiting runs the event loop, which gives the remaining slices their turn. After the last one
    // the label is hidden and the end is announced.
    QTRY_VERIFY(!counter->isCounting());
    QVERIFY(!status->isVisible());
    QCOMPARE(announcer->accessibleName(), QStringLiteral("The weeks are counted"));
    QCOMPARE(named<QTableView>(window, "itemsTable")->model()->rowCount(), 35);
}

void TestWeekWindow::yearTabShowsTheDays()
{
    ArchiveInMemory archive;
    archive.weeks.setWeeks({week(QDate(2026, 12, 6), 60)});
    m_form->setArchiveSource(&archive);
    WeekWindow *window = open();
    auto *tabs = named<QTabWidget>(window, "weekTabs");
    // The tab's text carries its mnemonic, while the name a screen reader gets is without the
    // ampersand.
    QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("&Year"));
    QCOMPARE(tabs->tabBar()->accessibleTabName(tabs->count() - 1), QStringLiteral("Year"));
    window->showTab(WeekKeys::Key::YearTab);
    auto *subject = named<QComboBox>(window, "yearSubject");
    // An item is chosen by its name with its sheet in brackets, which tells apart items of the
    // same name on two sheets.
    subject->setCurrentIndex(subject->findText(QStringLiteral("Salmon (Healthy Food)")));
    auto *calendar = named<YearCalendarView>(window, "yearCalendar");
    // Salmon's week of 30 November: marked on Monday and Wednesday.
    const auto *days = qobject_cast<const YearCalendarModel *>(calendar->model());
    // The week archived on Sunday 6 December begins on 30 November, so bit 2 of Salmon's marks is
    // Wednesday 2 December, and bit 1, which is not set, is the Tuesday before it.
    QCOMPARE(days->indexOf(QDate(2026, 12, 2)).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Salmon, Wednesday 2 December 2026, marked"));
    QCOMPARE(days->indexOf(QDate(2026, 12, 1)).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Salmon, Tuesday 1 December 2026, not marked"));
    // The keys start on today.
    QCOMPARE(calendar->currentDate(), QDate(2026, 12, 16));
}

int main(int argc, char *argv[])
{
    // Set before the application is made, because Qt picks its platform then; set later it would
    // change nothing. The windows need no screen this way.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    // Made after the application, so it is destroyed before it. init() needs the application too,
    // as it sets the error reporter on its instance.
    TestWeekWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_WeekWindow.moc"
