// What a screen reader is told as things change, caught as the window sends it: focus on a sheet's
// cell rather than its editor, the arming button's state, the week score after Calculate, the page
// brought to the front, the weekly totals' entry. Qt sends these only while an assistive bridge
// is active, so this test runs on an X screen with the accessibility bus (with-atspi.sh).

#include "model/Clock.h"
#include "platform/ColorButton.h"
#include "platform/StringGrid.h"
#include "platform/PageControl.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "common/StartedWindow.h"
#include "common/Named.h"
#include "common/SmallFolder.h"

#include <QAccessible>
#include <QApplication>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestAccessibilityEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyFocusIsToldOnTheCell();
    void pressIsToldOnTheCell();
    void armingIsTold();
    void calculateAnnouncesWeekScore();
    void pageChangeIsAnnounced();
    void totalsListTellsItsEntryOnEntry();
    void dayNameKeysAreAnnounced();
    void helpReadingPlaceIsTold();

private:
    // What a screen reader would have been told, caught as the events are sent.
    struct Told
    {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        QString description;
        QObject *object;
    };
    static void catchEvent(QAccessibleEvent *event);
    static QList<Told> s_told;

    template<typename T>
    T *c(const char *name) const
    {
        return named<T>(m_form.get(), name);
    }
    QAccessibleInterface *iface(const char *name) const
    {
        return QAccessible::queryAccessibleInterface(c<QObject>(name));
    }
    QAccessibleInterface *cell(const char *grid, int col, int row) const
    {
        return iface(grid)->tableInterface()->cellAt(row, col);
    }
    void start(const QByteArray &totals);
    void listen();
    QList<Told> told(QAccessible::Event type) const;
    void activate();
    void showPage(const char *page);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartedWindow> m_form;
};

QList<TestAccessibilityEvents::Told> TestAccessibilityEvents::s_told;

void TestAccessibilityEvents::catchEvent(QAccessibleEvent *event)
{
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface)
        return;
    s_told << Told{event->type(), iface->role(), iface->text(QAccessible::Name), iface->text(QAccessible::Description),
                   event->object()};
}

// The bridge turns active once it has found the accessibility bus, a moment after start.
void TestAccessibilityEvents::initTestCase()
{
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
}

void TestAccessibilityEvents::init()
{
    VivApplication::instance()->setErrorReporter([](const QString &, const QString &) {});
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15)); });
    start("");
}

void TestAccessibilityEvents::start(const QByteArray &totals)
{
    m_form.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    writeSmallFolder(m_dir->path(), totals, "0");
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestAccessibilityEvents::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    s_told.clear();
    m_form.reset();
    Clock::setNowForTesting({});
}

void TestAccessibilityEvents::listen()
{
    QAccessible::installUpdateHandler(catchEvent);
    s_told.clear();
}

QList<TestAccessibilityEvents::Told> TestAccessibilityEvents::told(QAccessible::Event type) const
{
    QList<Told> found;
    for (const Told &t : std::as_const(s_told))
        if (t.type == type)
            found << t;
    return found;
}

// The keyboard focus needs the window to be the active one.
void TestAccessibilityEvents::activate()
{
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// As the user brings a page to the front: through its tab.
void TestAccessibilityEvents::showPage(const char *page)
{
    auto *pages = c<PageControl>("Tabber");
    pages->tabBar()->setCurrentIndex(pages->indexOfPage(c<QWidget>(page)));
}

void TestAccessibilityEvents::keyFocusIsToldOnTheCell()
{
    activate();
    showPage("TabSheet2");
    auto *grid = c<StringGrid>("Health");
    grid->setFocus(Qt::TabFocusReason);
    listen();
    QTest::keyClick(grid, Qt::Key_Down);
    const QList<Told> focus = told(QAccessible::Focus);
    QVERIFY(!focus.isEmpty());
    // The last the reader hears of is the cell the editor opened on, never an unnamed editor.
    QCOMPARE(focus.last().role, QAccessible::Cell);
    QCOMPARE(focus.last().name, QStringLiteral("Row 101, Sunday, not marked"));
    QCOMPARE(focus.last().description, QStringLiteral("Column 8,Row 101"));
    for (const Told &t : focus)
        QVERIFY2(!t.name.isEmpty(), qPrintable(QString::number(int(t.role))));
    QVERIFY(cell("Health", 7, 100)->state().focused);
    QVERIFY(!cell("Health", 6, 100)->state().focused);
}


void TestAccessibilityEvents::pressIsToldOnTheCell()
{
    activate();
    showPage("TabSheet2");
    QTest::mouseClick(c<ColorButton>("Hbutton"), Qt::LeftButton);
    listen();
    cell("Health", 2, 2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    const QList<Told> focus = told(QAccessible::Focus);
    QVERIFY(!focus.isEmpty());
    QCOMPARE(focus.last().role, QAccessible::Cell);
    QCOMPARE(focus.last().name, QStringLiteral("Tea, Tuesday, marked"));
    QCOMPARE(focus.last().description, QStringLiteral("Column 3,Row 3"));
}


// A reader speaks a new description of the object it is on: the arming button says when it arms.
void TestAccessibilityEvents::armingIsTold()
{
    showPage("TabSheet2");
    listen();
    QTest::mouseClick(c<ColorButton>("Hbutton"), Qt::LeftButton);
    QList<Told> changes = told(QAccessible::DescriptionChanged);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().object, c<QObject>("Hbutton"));
    QCOMPARE(changes.first().description, QStringLiteral("Armed: the next cell pressed is marked"));
    // A reader speaks a new description only of the object it is on: the press is announced too,
    // since a click leaves the focus on the sheet.
    const QList<Told> shown = told(QAccessible::ObjectShow);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().role, QAccessible::Notification);
    QCOMPARE(shown.last().name, QStringLiteral("Armed: the next cell pressed is marked"));
    cell("Health", 1, 3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    changes = told(QAccessible::DescriptionChanged);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.last().description, QStringLiteral("Not armed: press to mark the next cell pressed"));
}

void TestAccessibilityEvents::calculateAnnouncesWeekScore()
{
    listen();
    m_form->book().offerEndOfWeek();
    QTest::mouseClick(c<ColorButton>("totalise"), Qt::LeftButton);
    // One mark on each sheet: 30 - 20 + 50.
    QCOMPARE(iface("Gcap")->text(QAccessible::Name), QStringLiteral("000060"));
    bool gcapNamed = false;
    for (const Told &t : told(QAccessible::NameChanged))
        gcapNamed = gcapNamed || t.object == c<QObject>("Gcap");
    QVERIFY(gcapNamed);
    const QList<Told> shown = told(QAccessible::ObjectShow);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().role, QAccessible::Notification);
    QCOMPARE(shown.last().name, QStringLiteral("Week score 000060"));
}


void TestAccessibilityEvents::pageChangeIsAnnounced()
{
    listen();
    QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(c<PageControl>("Tabber")->tabBar());
    tabs->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Vivelta <Healthy Food>"));
    const QList<Told> shown = told(QAccessible::ObjectShow);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().role, QAccessible::Notification);
    QCOMPARE(shown.last().name,
             QStringLiteral("Vivelta <Healthy Food>. 30 Points are Scored for Each Healthy Food Choice"));
}


void TestAccessibilityEvents::totalsListTellsItsEntryOnEntry()
{
    start("000120\r\n000090\r\n000150\r\n");
    activate();
    showPage("TabSheet4");
    auto *keeper = c<QWidget>("keeper");
    listen();
    keeper->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QList<Told> focus = told(QAccessible::Focus);
    QVERIFY(!focus.isEmpty());
    // The list is entered on its first entry, and the reader is told that entry last.
    QCOMPARE(focus.last().name, QStringLiteral("000120"));
    s_told.clear();
    QTest::keyClick(keeper, Qt::Key_Down);
    focus = told(QAccessible::Focus);
    QVERIFY(!focus.isEmpty());
    QCOMPARE(focus.last().name, QStringLiteral("000090"));
}

// Enter on the day name enables buttons on another page, away from the focus: it is announced.
void TestAccessibilityEvents::dayNameKeysAreAnnounced()
{
    activate();
    auto *day = c<QWidget>("SHOWDAY");
    day->setFocus(Qt::TabFocusReason);
    listen();
    QTest::keyClick(day, Qt::Key_Return);
    const QList<Told> shown = told(QAccessible::ObjectShow);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().role, QAccessible::Notification);
    QCOMPARE(shown.last().name, QStringLiteral("Calculate and Delete are enabled"));
}

// The reader follows the help text's reading place as the keys move it, line by line.
void TestAccessibilityEvents::helpReadingPlaceIsTold()
{
    activate();
    showPage("TabSheet5");
    auto *helper = c<QWidget>("helper");
    helper->setFocus(Qt::TabFocusReason);
    listen();
    QTest::keyClick(helper, Qt::Key_Down);
    const QList<Told> moved = told(QAccessible::TextCaretMoved);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().object, helper);
    QCOMPARE(QAccessible::queryAccessibleInterface(helper)->textInterface()->cursorPosition(), 8);
}

int main(int argc, char *argv[])
{
    VivApplication app(argc, argv);
    TestAccessibilityEvents test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_AccessibilityEvents.moc"
