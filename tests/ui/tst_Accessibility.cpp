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
#include "ui/StatusBar.h"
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
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Salmon, TUE, marked"));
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
    QCOMPARE(help->role(), QAccessible::StaticText);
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
    QCOMPARE(cell("Health", 4, 2)->text(QAccessible::Name), QStringLiteral("Tea, THU, marked"));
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
             QStringLiteral("row 101, SUN, not marked"));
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


int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Accessibility.moc"
