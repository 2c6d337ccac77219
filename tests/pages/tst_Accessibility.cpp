// What a screen reader finds in the real window, through the accessibility interfaces that the
// AT-SPI bridge hands on: roles, names, the sheets as tables, the help text, the status bar's
// panels, the link's action, and nothing of the controls the window keeps hidden.

#include "controls/Adjustor.h"
#include "controls/ArrowBox.h"
#include "model/Clock.h"
#include "platform/ColorButton.h"
#include "platform/StringGrid.h"
#include "platform/ListBox.h"
#include "platform/Memo.h"
#include "platform/LinkLabel.h"
#include "platform/TextScroller.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "pages/StatusBar.h"
#include "platform/PageControl.h"
#include "common/StartedWindow.h"
#include "common/Named.h"
#include "common/SmallFolder.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <memory>

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsAFrameNamedByItsCaption();
    void pagesArePanelsNamedByTheirTabs();
    void sheetIsATable();
    void helpTextIsReadable();
    void statusBarShowsItsPanels();
    void adjustorArrowsSayWhatTheyDo_data();
    void adjustorArrowsSayWhatTheyDo();
    void linkOpensItsAddress();

    void cellPressMarksArmedSheet();
    void cellPressOnDisarmedSheetShowsPlace();
    void titleCellsOfferNoPress_data();
    void titleCellsOfferNoPress();
    void keysOnParkedSheetAfterPressFollowKeyTable();
    void armingButtonTellsWhetherArmed();
    void calculateAndPageChangeLeaveANotice();
    void focusedCellIsTheEditorsCell();
    void tabInFrontIsSelected();
    void pagesShowOnlyTheOneInFront();
    void speedBoxReadsItsWholeValue();
    void arrowPressStepsAsAClick_data();
    void arrowPressStepsAsAClick();
    void ctrlTabLeavesSpeedBox();
    void picturesAreNamedGraphics_data();
    void picturesAreNamedGraphics();

    void helpTextReadsByLinesFromAStop();
    void helpTextShowsItsFocusAroundIt();
    void runningTotalIsAStopReadAsItsText();
    void speedAdjustorIsASpinBoxOfParts();
    void noPartIsAWindowOfItsOwn();
    void disabledArrowKeepsItsPress();
    void totalsEntryIsFocusedOnlyWithTheList();
    void editorTellsNoSelectionOfItsOwn();
    void dayNameTellsWhatItsKeysDo();
    void armingIsAnnounced();
    void plainLabelsAndButtonsAreNamed();

private:
    void activate();
    void showPage(const char *page);
    QAccessibleInterface *cell(const char *grid, int col, int row) const;

    template<typename T>
    T *c(const char *name) const
    {
        return named<T>(m_form.get(), name);
    }
    QAccessibleInterface *iface(const char *name) const
    {
        return QAccessible::queryAccessibleInterface(c<QObject>(name));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartedWindow> m_form;
};

void TestAccessibility::init()
{
    VivApplication::instance()->setErrorReporter([](const QString &, const QString &) {});
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15)); });
    m_dir = std::make_unique<QTemporaryDir>();
    const QString dir = m_dir->path();
    writeSmallFolder(dir, "", "0");
    m_form = std::make_unique<StartedWindow>(dir);
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Each page once in front, as a user looks through them: a page makes its text boxes then.
    auto *pages = c<PageControl>("Tabber");
    for (int page = pages->count() - 1; page >= 0; --page)
        pages->setActiveIndex(page);
}

void TestAccessibility::cleanup()
{
    m_form.reset();
    Clock::setNowForTesting({});
    LinkLabel::setOpener({});
}

// The keyboard focus and the shortcuts need the window to be the active one.
void TestAccessibility::activate()
{
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// As the user brings a page to the front: through its tab.
void TestAccessibility::showPage(const char *page)
{
    auto *pages = c<PageControl>("Tabber");
    pages->tabBar()->setCurrentIndex(pages->indexOfPage(c<QWidget>(page)));
}

QAccessibleInterface *TestAccessibility::cell(const char *grid, int col, int row) const
{
    return iface(grid)->tableInterface()->cellAt(row, col);
}

void TestAccessibility::windowIsAFrameNamedByItsCaption()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Vivelta <Main Screen>"));
}

void TestAccessibility::pagesArePanelsNamedByTheirTabs()
{
    QCOMPARE(iface("TabSheet1")->role(), QAccessible::Pane);
    QCOMPARE(iface("TabSheet1")->text(QAccessible::Name), QStringLiteral("Main"));
    QCOMPARE(iface("tabsheet6")->text(QAccessible::Name), QStringLiteral("Exercises"));
    QCOMPARE(iface("TabSheet4")->text(QAccessible::Name), QStringLiteral("Configure"));
}

void TestAccessibility::sheetIsATable()
{
    QAccessibleInterface *sheet = iface("Health");
    QCOMPARE(sheet->role(), QAccessible::Table);
    QAccessibleTableInterface *table = sheet->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 101);
    QCOMPARE(table->columnCount(), 8);
    // The sorted item list gives the row titles from the corner down: "Beans", "Salmon", "Tea".
    QAccessibleInterface *cell = table->cellAt(1, 2);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Salmon, Tuesday, marked"));
    QCOMPARE(cell->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Value), QStringLiteral("TUE"));
    QCOMPARE(cell->tableCellInterface()->rowHeaderCells().value(0)->text(QAccessible::Value), QStringLiteral("Salmon"));
    QCOMPARE(table->caption()->text(QAccessible::Name), QStringLiteral("Healthy Food sheet"));
    QCOMPARE(table->summary()->text(QAccessible::Name), QStringLiteral("2 items, 7 days, 1 marked"));
    // Parked after start-up: nothing selected.
    QCOMPARE(table->selectedCellCount(), 0);
}

void TestAccessibility::helpTextIsReadable()
{
    QAccessibleInterface *help = iface("helper");
    // A text a reader reads line by line; a label would be read by its name alone.
    QCOMPARE(help->role(), QAccessible::EditableText);
    QVERIFY(help->state().readOnly);
    QCOMPARE(help->text(QAccessible::Name), QStringLiteral("Help text"));
    QAccessibleTextInterface *text = help->textInterface();
    QVERIFY(text);
    const QStringList lines = text->text(0, text->characterCount()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), c<TextScroller>("helper")->credits().size());
    QCOMPARE(lines.first(), QStringLiteral("Vivelta"));
    QCOMPARE(lines.last(), QStringLiteral("I hope that Vivelta works for you.  Enjoy"));
    for (const QString &line : lines)
        QVERIFY2(!line.contains(QLatin1Char('&')), qPrintable(line));
}

void TestAccessibility::statusBarShowsItsPanels()
{
    m_form->Timer1Timer();
    auto *stat = c<StatusBar>("stat");
    QAccessibleInterface *bar = iface("stat");
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    // Left to right, what shows: the day, the date, the time and the status text.
    QStringList shown;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface *child = bar->child(i);
        QCOMPARE(bar->indexOfChild(child), i);
        if (!child->state().invisible && child->role() == QAccessible::StaticText)
            shown << child->text(QAccessible::Name);
    }
    QCOMPARE(shown, (QStringList{QStringLiteral("Wednesday"), stat->panelText(1), stat->panelText(2),
                                 c<QLabel>("statcap")->text()}));
    QVERIFY(!stat->panelText(1).isEmpty());
    QVERIFY(!stat->panelText(2).isEmpty());
}

void TestAccessibility::adjustorArrowsSayWhatTheyDo_data()
{
    QTest::addColumn<bool>("coarse");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("name");
    QTest::newRow("fine up") << false << true << "Fine step up";
    QTest::newRow("fine down") << false << false << "Fine step down";
    QTest::newRow("coarse up") << true << true << "Coarse step up";
    QTest::newRow("coarse down") << true << false << "Coarse step down";
}

void TestAccessibility::adjustorArrowsSayWhatTheyDo()
{
    QFETCH(bool, coarse);
    QFETCH(bool, up);
    QFETCH(QString, name);
    ArrowBox *box = named<ArrowBox>(c<Adjustor>("twist"), coarse ? "FCoarseBox" : "FFineBox");
    QAccessibleInterface *arrow = QAccessible::queryAccessibleInterface(up ? box->upButton() : box->downButton());
    QCOMPARE(arrow->role(), QAccessible::Button);
    QCOMPARE(arrow->text(QAccessible::Name), name);
    QCOMPARE(iface("FEdit")->text(QAccessible::Name), QStringLiteral("Help scrolling speed"));
}

void TestAccessibility::linkOpensItsAddress()
{
    QList<QUrl> opened;
    LinkLabel::setOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    auto *label = c<LinkLabel>("PJHotLabel1");
    QAccessibleInterface *link = iface("PJHotLabel1");
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), label->url());
    QCOMPARE(link->text(QAccessible::Description), QStringLiteral("Author's WebSite"));
    QAccessibleActionInterface *actions = link->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(opened, QList<QUrl>{QUrl(label->url())});
    QVERIFY(link->state().focusable);
}

void TestAccessibility::cellPressMarksArmedSheet()
{
    showPage("TabSheet2");
    auto *grid = c<StringGrid>("Health");
    QAccessibleActionInterface *press = cell("Health", 4, 2)->actionInterface();
    QVERIFY(press);
    QCOMPARE(press->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QTest::mouseClick(c<ColorButton>("Hbutton"), Qt::LeftButton);
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(grid->cell(4, 2), QStringLiteral("Y"));
    QCOMPARE(c<QLabel>("locate")->text(), QStringLiteral("Column 5,Row 3"));
    // Parked again, nothing shows as selected, and the editor is closed as after a release.
    QCOMPARE(iface("Health")->tableInterface()->selectedCellCount(), 0);
    QVERIFY(grid->col() >= 8 && grid->row() >= 101);
    QVERIFY(!grid->isEditorOpen());
    // The release disarmed the sheet: the next press marks nothing.
    cell("Health", 5, 2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(grid->cell(5, 2), QStringLiteral(" "));
    QCOMPARE(c<QLabel>("locate")->text(), QStringLiteral("Column 6,Row 3"));
    QCOMPARE(cell("Health", 4, 2)->text(QAccessible::Name), QStringLiteral("Tea, Thursday, marked"));
}

void TestAccessibility::cellPressOnDisarmedSheetShowsPlace()
{
    showPage("tabsheet6");
    auto *grid = c<StringGrid>("exergrid");
    // Far down the sheet, out of view: the press scrolls it in, as a press on a half-shown cell does.
    const QString before = grid->cell(7, 100);
    QVERIFY(before != QStringLiteral("Y"));
    cell("exergrid", 7, 100)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(grid->cell(7, 100), before);
    QCOMPARE(c<QLabel>("locateb")->text(), QStringLiteral("Column 8,Row 101"));
    QVERIFY(grid->topRow() > 1);
    QVERIFY(grid->col() >= 8 && grid->row() >= 101);
}

void TestAccessibility::titleCellsOfferNoPress_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::newRow("corner") << 0 << 0;
    QTest::newRow("day") << 3 << 0;
    QTest::newRow("item") << 0 << 2;
}

void TestAccessibility::titleCellsOfferNoPress()
{
    QFETCH(int, col);
    QFETCH(int, row);
    showPage("TabSheet2");
    QTest::mouseClick(c<ColorButton>("Hbutton"), Qt::LeftButton);
    QAccessibleActionInterface *actions = cell("Health", col, row)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().isEmpty());
    const QString before = c<StringGrid>("Health")->cell(col, row);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(c<StringGrid>("Health")->cell(col, row), before);
    QVERIFY(c<QLabel>("locate")->text().isEmpty());
}

// A press leaves the sheet parked with the focus; keys then do what they do on any parked sheet.
void TestAccessibility::keysOnParkedSheetAfterPressFollowKeyTable()
{
    activate();
    showPage("TabSheet3");
    auto *grid = c<StringGrid>("indulge");
    cell("indulge", 1, 1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::mouseClick(c<ColorButton>("indbutton"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->cell(7, 100), QStringLiteral("Y"));
    QCOMPARE(c<QLabel>("locatea")->text(), QStringLiteral("Column 8,Row 101"));
    // The editor has the focus now and passes Tab on to the parked sheet.
    QCOMPARE(QApplication::focusWidget(), grid->inplaceEditor());
    QTest::keyClick(grid->inplaceEditor(), Qt::Key_Tab);
    QCOMPARE(grid->cell(1, 1), QStringLiteral("Y"));
    QCOMPARE(c<QLabel>("locatea")->text(), QStringLiteral("Column 2,Row 2"));
}

void TestAccessibility::armingButtonTellsWhetherArmed()
{
    showPage("TabSheet2");
    QAccessibleInterface *button = iface("Hbutton");
    QCOMPARE(button->text(QAccessible::Description), QStringLiteral("Not armed: press to mark the next cell pressed"));
    QTest::mouseClick(c<ColorButton>("Hbutton"), Qt::LeftButton);
    QCOMPARE(button->text(QAccessible::Description), QStringLiteral("Armed: the next cell pressed is marked"));
    // The other sheets stay as they were.
    QCOMPARE(iface("indbutton")->text(QAccessible::Description), QStringLiteral("Not armed: press to mark the next cell pressed"));
    cell("Health", 1, 3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(button->text(QAccessible::Description), QStringLiteral("Not armed: press to mark the next cell pressed"));
}

// The program's notices, as a screen reader finds them when it looks.
void TestAccessibility::calculateAndPageChangeLeaveANotice()
{
    m_form->book().offerEndOfWeek();
    QTest::mouseClick(c<ColorButton>("totalise"), Qt::LeftButton);
    // One mark on each sheet: 30 - 20 + 50.
    QCOMPARE(iface("Gcap")->text(QAccessible::Name), QStringLiteral("000060"));
    QAccessibleInterface *notice = iface("announcer");
    QCOMPARE(notice->role(), QAccessible::Notification);
    QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("Week score 000060"));
    QVERIFY(!notice->state().invisible);
    QVERIFY(!notice->state().focusable);
    QTest::keyClick(c<PageControl>("Tabber")->tabBar(), Qt::Key_Right);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Vivelta <Healthy Food>"));
    QCOMPARE(notice->text(QAccessible::Name),
             QStringLiteral("Vivelta <Healthy Food>. 30 Points are Scored for Each Healthy Food Choice"));
}

// Where the keyboard works on a sheet: the cell under the open editor.
void TestAccessibility::focusedCellIsTheEditorsCell()
{
    activate();
    showPage("TabSheet2");
    auto *grid = c<StringGrid>("Health");
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Down);
    QVERIFY(cell("Health", 7, 100)->state().focused);
    QVERIFY(!cell("Health", 6, 100)->state().focused);
    QCOMPARE(cell("Health", 7, 100)->text(QAccessible::Description), QStringLiteral("Column 8,Row 101"));
    // The editor itself is named after its cell.
    QCOMPARE(QAccessible::queryAccessibleInterface(grid->inplaceEditor())->text(QAccessible::Name),
             QStringLiteral("Row 101, Sunday, not marked"));
}

void TestAccessibility::tabInFrontIsSelected()
{
    QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(c<PageControl>("Tabber")->tabBar());
    QCOMPARE(tabs->role(), QAccessible::PageTabList);
    QCOMPARE(tabs->childCount(), 6);
    QStringList names;
    QList<bool> selected;
    for (int i = 0; i < tabs->childCount(); ++i) {
        QAccessibleInterface *tab = tabs->child(i);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tabs->indexOfChild(tab), i);
        QVERIFY(tab->state().selectable);
        names << tab->text(QAccessible::Name);
        selected << bool(tab->state().selected);
    }
    QCOMPARE(names, (QStringList{"Main", "Healthy Food", "Indulgences", "Exercises", "Configure", "Help"}));
    QCOMPARE(selected, (QList<bool>{true, false, false, false, false, false}));
    tabs->child(4)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(c<PageControl>("Tabber")->activePage(), c<QWidget>("TabSheet4"));
    QVERIFY(tabs->child(4)->state().selected);
    QVERIFY(!tabs->child(0)->state().selected);
}

void TestAccessibility::pagesShowOnlyTheOneInFront()
{
    showPage("TabSheet5");
    showPage("TabSheet2");
    for (const char *page : {"TabSheet1", "TabSheet3", "tabsheet6", "TabSheet4", "TabSheet5"})
        QVERIFY2(iface(page)->state().invisible, page);
    QVERIFY(!iface("TabSheet2")->state().invisible);
    showPage("TabSheet1");
    QVERIFY(!iface("TabSheet1")->state().invisible);
    QVERIFY(iface("TabSheet2")->state().invisible);
}

void TestAccessibility::speedBoxReadsItsWholeValue()
{
    showPage("TabSheet5");
    QAccessibleInterface *box = iface("FEdit");
    QCOMPARE(box->role(), QAccessible::EditableText);
    QCOMPARE(box->text(QAccessible::Value), QStringLiteral("10"));
    QAccessibleTextInterface *text = box->textInterface();
    QCOMPARE(text->text(0, -1), QStringLiteral("10"));
    c<QLineEdit>("FEdit")->setCursorPosition(2);
    int start = -1;
    int end = -1;
    // What a reader asks for when it says the line the caret stands on.
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end), QStringLiteral("10"));
    QCOMPARE(start, 0);
    QCOMPARE(end, 2);
    // A reader says the text of the attribute runs it covers: one run, the whole value.
    text->attributes(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 2);
}

void TestAccessibility::arrowPressStepsAsAClick_data()
{
    QTest::addColumn<bool>("coarse");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("position");
    QTest::newRow("fine up") << false << true << 15;
    QTest::newRow("coarse up") << true << true << 20;
    QTest::newRow("fine down at the minimum") << false << false << 10;
}

void TestAccessibility::arrowPressStepsAsAClick()
{
    QFETCH(bool, coarse);
    QFETCH(bool, up);
    QFETCH(int, position);
    showPage("TabSheet5");
    auto *twist = c<Adjustor>("twist");
    auto *box = twist->findChild<ArrowBox *>(coarse ? QStringLiteral("FCoarseBox") : QStringLiteral("FFineBox"));
    QVERIFY(box);
    QToolButton *button = up ? box->upButton() : box->downButton();
    QAccessibleActionInterface *press = QAccessible::queryAccessibleInterface(button)->actionInterface();
    QVERIFY(press);
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(int(twist->position()), position);
    QCOMPARE(c<QLineEdit>("FEdit")->text(), QString::number(position));
    // The mouse still steps once a click, not twice.
    twist->setPosition(50);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(int(twist->position()), 50 + (up ? 1 : -1) * (coarse ? 10 : 5));
}

void TestAccessibility::ctrlTabLeavesSpeedBox()
{
    activate();
    showPage("TabSheet5");
    auto *box = c<QLineEdit>("FEdit");
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    // From the last page round to the first.
    QCOMPARE(c<PageControl>("Tabber")->activePage(), c<QWidget>("TabSheet1"));
    QVERIFY(!box->hasFocus());
    // Tab alone still belongs to the adjustor.
    showPage("TabSheet5");
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(c<PageControl>("Tabber")->activePage(), c<QWidget>("TabSheet5"));
}

void TestAccessibility::picturesAreNamedGraphics_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("said");
    QTest::newRow("Image1") << "Image1" << "A person holding a yoga back-bend on an exercise mat";
    QTest::newRow("Image2") << "Image2" << "A person leaping with arms spread";
}

void TestAccessibility::picturesAreNamedGraphics()
{
    QFETCH(QString, name);
    QFETCH(QString, said);
    QAccessibleInterface *picture = iface(qPrintable(name));
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), said);
    QVERIFY(picture->imageInterface());
    QCOMPARE(picture->imageInterface()->imageDescription(), said);
    QVERIFY(!picture->state().focusable);
}


// The help text is a keyboard stop whose caret reads the text: Down goes a line on, whatever the
// scrolling shows, and the reader is told the caret's new place.
void TestAccessibility::helpTextReadsByLinesFromAStop()
{
    activate();
    showPage("TabSheet5");
    auto *helper = c<TextScroller>("helper");
    QAccessibleInterface *help = iface("helper");
    QVERIFY(help->state().focusable);
    helper->setFocus(Qt::TabFocusReason);
    QVERIFY(help->state().focused);
    QAccessibleTextInterface *text = help->textInterface();
    QCOMPARE(text->cursorPosition(), 0);
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed(),
             QStringLiteral("Vivelta"));
    const int offset = helper->scrollOffset();
    // "Vivelta", an empty line, then "Version".
    QTest::keyClick(helper, Qt::Key_Down);
    QCOMPARE(text->cursorPosition(), 8);
    QTest::keyClick(helper, Qt::Key_Down);
    QCOMPARE(text->cursorPosition(), 9);
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed(),
             QStringLiteral("Version"));
    QTest::keyClick(helper, Qt::Key_End);
    QCOMPARE(text->cursorPosition(), 16);
    QTest::keyClick(helper, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(text->cursorPosition(), 0);
    // Reading moves nothing on the screen.
    QCOMPARE(helper->scrollOffset(), offset);
    // The caret's character lies where it is drawn: centred on the panel.
    const QRect v = text->characterRect(0);
    QVERIFY(!v.isEmpty());
    QVERIFY(qAbs(v.center().x() - helper->mapToGlobal(helper->rect().center()).x()) < 60);
    // Tab still goes on, to the speed box.
    QTest::keyClick(helper, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), c<QWidget>("FEdit"));
}

// The panel draws nothing of its focus (its picture scrolls); the dotted mark lies around it, on
// the page, and only while the keyboard brought the focus there.
void TestAccessibility::helpTextShowsItsFocusAroundIt()
{
    activate();
    showPage("TabSheet5");
    auto *helper = c<TextScroller>("helper");
    auto *page = c<QWidget>("TabSheet5");
    // (7, 6) on the page: the ring's first dot, two pixels up and left of the panel.
    const QPoint dot = helper->geometry().topLeft() - QPoint(2, 2);
    QCOMPARE(page->grab().toImage().pixelColor(dot), QColor(219, 226, 166));
    // From the tabs, Tab comes to the help text first.
    QTabBar *tabs = c<PageControl>("Tabber")->tabBar();
    tabs->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(tabs, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), helper);
    QCOMPARE(page->grab().toImage().pixelColor(dot), QColor(Qt::black));
    QTest::keyClick(helper, Qt::Key_Tab);
    QCOMPARE(page->grab().toImage().pixelColor(dot), QColor(219, 226, 166));
}

void TestAccessibility::runningTotalIsAStopReadAsItsText()
{
    activate();
    showPage("TabSheet4");
    QAccessibleInterface *stop = iface("runcapStop");
    QCOMPARE(stop->role(), QAccessible::StaticText);
    QCOMPARE(stop->text(QAccessible::Name), QStringLiteral("Running total 000000"));
    QVERIFY(stop->state().focusable);
    c<QWidget>("keeper")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(c<QWidget>("keeper"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), c<QWidget>("runcapStop"));
    QVERIFY(stop->state().focused);
    // The total is one object to a reader: the stop, not the caption under it as well.
    QAccessibleInterface *page = iface("TabSheet4");
    QList<QObject *> children;
    for (int i = 0; i < page->childCount(); ++i)
        children << page->child(i)->object();
    QVERIFY(children.contains(c<QObject>("runcapStop")));
    QVERIFY(!children.contains(c<QObject>("runcap")));
}

void TestAccessibility::speedAdjustorIsASpinBoxOfParts()
{
    showPage("TabSheet5");
    QAccessibleInterface *twist = iface("twist");
    QCOMPARE(twist->role(), QAccessible::SpinBox);
    QCOMPARE(twist->text(QAccessible::Name), QStringLiteral("Help scrolling speed"));
    QAccessibleValueInterface *value = twist->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 10);
    QCOMPARE(value->minimumValue().toInt(), 10);
    QCOMPARE(value->maximumValue().toInt(), 100);
    QCOMPARE(value->minimumStepSize().toInt(), 5);
    value->setCurrentValue(35);
    QCOMPARE(c<QLineEdit>("FEdit")->text(), QStringLiteral("35"));
    value->setCurrentValue(200);
    QCOMPARE(int(c<Adjustor>("twist")->position()), 35);
    for (const char *box : {"FFineBox", "FCoarseBox"}) {
        QAccessibleInterface *part = QAccessible::queryAccessibleInterface(named<QObject>(c<Adjustor>("twist"), box));
        QCOMPARE(part->role(), QAccessible::Grouping);
        QCOMPARE(part->parent()->object(), c<QObject>("twist"));
    }
}

// AT-SPI calls a window and a framed panel alike "frame", and a reader reviewing the screen stops
// climbing at the first one: below the main window there is none, so the whole window is reviewed.
void TestAccessibility::noPartIsAWindowOfItsOwn()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form.get());
    QList<QAccessibleInterface *> open{window};
    int visited = 0;
    while (!open.isEmpty()) {
        QAccessibleInterface *at = open.takeLast();
        ++visited;
        if (at != window)
            QVERIFY2(at->role() != QAccessible::Window && at->role() != QAccessible::Border,
                     qPrintable(at->text(QAccessible::Name)));
        if (at->role() == QAccessible::Table)
            continue;
        for (int i = 0; i < at->childCount(); ++i)
            if (QAccessibleInterface *child = at->child(i))
                open << child;
    }
    QVERIFY(visited > 50);
    // The speed box's way up reaches the window through its page, beside the help text.
    QAccessibleInterface *up = iface("FEdit");
    while (up && up->parent() && up->role() != QAccessible::Pane)
        up = up->parent();
    QCOMPARE(up->object(), c<QObject>("TabSheet5"));
    QCOMPARE(up->parent()->parent(), window);
}

// A tool asks for an action by its number: at a limit the disabled arrow still has its press,
// which does nothing, rather than no action at all.
void TestAccessibility::disabledArrowKeepsItsPress()
{
    showPage("TabSheet5");
    auto *box = named<ArrowBox>(c<Adjustor>("twist"), "FFineBox");
    QAccessibleInterface *down = QAccessible::queryAccessibleInterface(box->downButton());
    QVERIFY(down->state().disabled);
    QCOMPARE(down->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    down->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(int(c<Adjustor>("twist")->position()), 10);
    QAccessibleInterface *up = QAccessible::queryAccessibleInterface(box->upButton());
    QVERIFY(!up->state().disabled);
    QCOMPARE(up->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
}

// The list's current entry is focused while the list has the focus, and no longer once another
// page is in front: a reader must not find a focused entry on a page it cannot see.
void TestAccessibility::totalsEntryIsFocusedOnlyWithTheList()
{
    m_form.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    writeSmallFolder(m_dir->path(), "000120\r\n000090\r\n", "210");
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    activate();
    showPage("TabSheet4");
    auto *keeper = c<ListBox>("keeper");
    keeper->setFocus(Qt::TabFocusReason);
    keeper->setCurrentIndex(keeper->model()->index(1, 0));
    QAccessibleInterface *list = iface("keeper");
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 2);
    QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("000090"));
    QVERIFY(list->child(1)->state().focused);
    QVERIFY(!list->child(0)->state().focused);
    showPage("TabSheet5");
    QVERIFY(!list->child(1)->state().focused);
    QVERIFY(list->child(1)->state().invisible);
}

// The editor's own selection of the whole text as it opens is not told; the cell is. What the
// user selects afterwards is told as any selection.
void TestAccessibility::editorTellsNoSelectionOfItsOwn()
{
    activate();
    showPage("TabSheet2");
    auto *grid = c<StringGrid>("Health");
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Tab);
    QLineEdit *editor = grid->inplaceEditor();
    QVERIFY(editor->hasFocus());
    QVERIFY(editor->hasSelectedText());
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(editor)->textInterface();
    QCOMPARE(text->selectionCount(), 0);
    QVERIFY(cell("Health", 1, 1)->state().focused);
    // Enter deselects, then selects the whole text again: now the user's selection.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(editor->hasSelectedText());
    QCOMPARE(text->selectionCount(), 1);
}

void TestAccessibility::dayNameTellsWhatItsKeysDo()
{
    QAccessibleInterface *day = iface("SHOWDAY");
    QCOMPARE(day->text(QAccessible::Description),
             QStringLiteral("Day of the week. Enter, Space or a double-click enables Calculate and Delete before Sunday"));
    activate();
    auto *label = c<QWidget>("SHOWDAY");
    label->setFocus(Qt::TabFocusReason);
    QTest::keyClick(label, Qt::Key_Return);
    QVERIFY(c<ColorButton>("totalise")->isEnabled());
    QCOMPARE(iface("announcer")->text(QAccessible::Name), QStringLiteral("Calculate and Delete are enabled"));
    QTest::mouseDClick(label, Qt::LeftButton);
    QCOMPARE(iface("announcer")->text(QAccessible::Name), QStringLiteral("Calculate and Delete are already enabled"));
}

// The press is told at once, also from the mouse, which leaves the focus on the sheet.
void TestAccessibility::armingIsAnnounced()
{
    showPage("TabSheet3");
    QTest::mouseClick(c<ColorButton>("indbutton"), Qt::LeftButton);
    QCOMPARE(iface("announcer")->text(QAccessible::Name), QStringLiteral("Armed: the next cell pressed is marked"));
}

void TestAccessibility::plainLabelsAndButtonsAreNamed()
{
    QAccessibleInterface *status = iface("statcap");
    QCOMPARE(status->role(), QAccessible::StaticText);
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Calculate/Delete Buttons are Available at end of Week"));
    QAccessibleInterface *calculate = iface("totalise");
    QCOMPARE(calculate->role(), QAccessible::PushButton);
    QCOMPARE(calculate->text(QAccessible::Name), QStringLiteral("Calculate"));
    QCOMPARE(calculate->text(QAccessible::Accelerator), QKeySequence(Qt::ALT | Qt::Key_C).toString(QKeySequence::NativeText));
    // Disabled on a Wednesday, the press is there and does nothing.
    QVERIFY(calculate->state().disabled);
    QCOMPARE(calculate->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
    calculate->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(iface("Gcap")->text(QAccessible::Name), QStringLiteral("000000"));
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Accessibility.moc"
