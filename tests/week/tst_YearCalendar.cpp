// The Year tab's page on its own: the calendar walked with the keys as a user walks it, what a screen
// reader is told on each day, and what the squares look like on a light and on a dark palette. What
// a reader is told as the keys move is sent only while Qt's bridge to one is active: that case runs
// again on an X screen with the accessibility bus (with-atspi.sh).

#include "common/Contrast.h"
#include "common/ArchiveWeeks.h"
#include "common/Named.h"
#include "model/Clock.h"
#include "model/ItemTally.h"
#include "model/YearCalendarModel.h"
#include "week/WeekColors.h"
#include "week/YearCalendarPage.h"
#include "week/YearCalendarView.h"
#include "week/YearDayDelegate.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTest>

#include <cmath>
#include <memory>

using Sheet = WeekBook::Sheet;

class TestYearCalendar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keysWalkDayByDay_data();
    void keysWalkDayByDay();
    void eachDayIsToldAsTheKeysReachIt();
    void choicesFollowTheCount();
    void anotherYearKeepsTheDay();
    void squaresDrawFromThePalette_data();
    void squaresDrawFromThePalette();
    void coloursReadOnEitherPalette_data();
    void coloursReadOnEitherPalette();

private:
    // The page owns the view, so the pointer holds only until cleanup() resets m_page.
    YearCalendarView *calendar() const { return m_page->calendar(); }
    void choose(const QString &subject);

    std::unique_ptr<YearCalendarPage> m_page;
};

namespace {

// A Wednesday. The fixed clock and the tallies share this date, so the page and its counts agree
// on the current day and year.
const QDate Today(2026, 12, 16);

// Each pattern has seven places, Monday first, and the stamp is the Sunday that ends the week. The
// week of 8 March 2026 runs from the 2nd, so "-T-----" marks Salmon on Tuesday 3 March and
// "M------" marks Kale on Monday the 2nd. Cake is marked on Saturday 7 June 2025. The tests'
// expected dates, counts and year range all rest on these two weeks.
QList<ArchivedWeek> someWeeks()
{
    return {
        week("2026-03-08 20:00:00", 60).item(Sheet::Health, "Salmon", "-T-----").item(Sheet::Health, "Kale", "M------"),
        week("2025-06-08 20:00:00", 30).item(Sheet::Indulgence, "Cake", "-----S-")};
}

// setColor without a colour group sets the role for active, inactive and disabled widgets alike,
// so the pixels read later don't depend on whether the window is active.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    return dark;
}

QPalette lightPalette()
{
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    return light;
}

// What a screen reader was told of the keyboard focus, caught as the view sends it.
QStringList s_focus;

// Qt takes a plain function pointer as its update handler, which can't capture anything, so the
// names are gathered in a variable at file scope.
void catchFocus(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus)
        return;
    // When the event is about a child of the view, this returns the child's interface, so the name
    // recorded is the day's and not the calendar's. An event without an interface is passed over.
    if (QAccessibleInterface *told = event->accessibleInterface())
        s_focus << told->text(QAccessible::Name);
}

} // namespace

void TestYearCalendar::initTestCase()
{
    // A fixed style keeps the pixels compared below from changing with the desktop the test runs
    // on.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Under with-atspi.sh the bridge turns active once it has found the accessibility bus.
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
}

void TestYearCalendar::init()
{
    // The clock is fixed before the page is built, so the page can't start from the real date.
    Clock::setNowForTesting([] { return QDateTime(Today, QTime(9, 30)); });
    m_page = std::make_unique<YearCalendarPage>();
    ItemTally tally(someWeeks(), Today);
    // step() does a part of the count and returns true once it is finished; the page is handed the
    // tally only after that.
    while (!tally.step())
        ;
    m_page->setCounted(tally);
    m_page->resize(900, 300);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestYearCalendar::cleanup()
{
    // The handler is removed before the list is cleared and the page destroyed, so that closing
    // the page adds nothing to the next test's list. This also runs after a test that failed or
    // was skipped halfway.
    QAccessible::installUpdateHandler(nullptr);
    s_focus.clear();
    m_page.reset();
    Clock::setNowForTesting({});
}

void TestYearCalendar::choose(const QString &subject)
{
    auto *choice = named<QComboBox>(m_page.get(), "yearSubject");
    // findText matches the whole entry, case included, so callers give the group as well, as in
    // "Salmon (Healthy Food)".
    const int entry = choice->findText(subject);
    // A failure here returns from choose() alone: the test is marked as failed, but its remaining
    // lines still run.
    QVERIFY(entry >= 0);
    choice->setCurrentIndex(entry);
}

// Days run down a column and weeks run across, so Up and Down move by one day, Left and Right by
// seven. The keys and modifiers travel as int and are cast back in the test.
void TestYearCalendar::keysWalkDayByDay_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QDate>("to");
    const int none = Qt::NoModifier;
    const QDate tuesday(2026, 3, 3);
    QTest::newRow("Up, the day before") << tuesday << int(Qt::Key_Up) << none << QDate(2026, 3, 2);
    QTest::newRow("Down, the day after") << tuesday << int(Qt::Key_Down) << none << QDate(2026, 3, 4);
    QTest::newRow("Up from Monday, the Sunday before")
        << QDate(2026, 3, 2) << int(Qt::Key_Up) << none << QDate(2026, 3, 1);
    QTest::newRow("Down from Sunday, the Monday after")
        << QDate(2026, 3, 1) << int(Qt::Key_Down) << none << QDate(2026, 3, 2);
    QTest::newRow("Left, a week back") << tuesday << int(Qt::Key_Left) << none << QDate(2026, 2, 24);
    QTest::newRow("Right, a week on") << tuesday << int(Qt::Key_Right) << none << QDate(2026, 3, 10);
    QTest::newRow("Home, Monday") << tuesday << int(Qt::Key_Home) << none << QDate(2026, 3, 2);
    QTest::newRow("End, Sunday") << tuesday << int(Qt::Key_End) << none << QDate(2026, 3, 8);
    QTest::newRow("Ctrl+Home, 1 January")
        << tuesday << int(Qt::Key_Home) << int(Qt::ControlModifier) << QDate(2026, 1, 1);
    QTest::newRow("Ctrl+End, 31 December")
        << tuesday << int(Qt::Key_End) << int(Qt::ControlModifier) << QDate(2026, 12, 31);
    // February 2026 has no 31st, so the day falls back to the month's last, the 28th.
    QTest::newRow("PgDn, a month on") << QDate(2026, 1, 31) << int(Qt::Key_PageDown) << none << QDate(2026, 2, 28);
    QTest::newRow("PgUp, a month back") << tuesday << int(Qt::Key_PageUp) << none << QDate(2026, 2, 3);
    // Never out of the year.
    QTest::newRow("Up from 1 January") << QDate(2026, 1, 1) << int(Qt::Key_Up) << none << QDate(2026, 1, 1);
    // The Monday of that week is 29 December 2025, outside the year shown, so Home stops at 1
    // January.
    QTest::newRow("Home from 1 January, a Thursday")
        << QDate(2026, 1, 1) << int(Qt::Key_Home) << none << QDate(2026, 1, 1);
    // Seven days on would be 4 January 2027. The move is cut short at 31 December, not refused.
    QTest::newRow("Right from 28 December") << QDate(2026, 12, 28) << int(Qt::Key_Right) << none << QDate(2026, 12, 31);
    QTest::newRow("Down from 31 December") << QDate(2026, 12, 31) << int(Qt::Key_Down) << none << QDate(2026, 12, 31);
}

void TestYearCalendar::keysWalkDayByDay()
{
    QFETCH(QDate, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QDate, to);
    calendar()->setCurrentDate(from);
    // Checked before the key is pressed, so that a start date that wasn't taken isn't blamed on
    // the key.
    QCOMPARE(calendar()->currentDate(), from);
    QTest::keyClick(calendar(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(calendar()->currentDate(), to);
}

void TestYearCalendar::eachDayIsToldAsTheKeysReachIt()
{
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    choose(QStringLiteral("Salmon (Healthy Food)"));
    calendar()->setFocus();
    // Set before the handler is installed, so the list holds only what the two keys cause: Down
    // goes from Monday the 2nd to Tuesday the 3rd, Right from there to the 10th.
    calendar()->setCurrentDate(QDate(2026, 3, 2));
    if (!QAccessible::isActive())
        QSKIP("Qt tells a screen reader nothing without its bridge: run under with-atspi.sh");
    QAccessible::installUpdateHandler(catchFocus);
    QTest::keyClick(calendar(), Qt::Key_Down);
    QTest::keyClick(calendar(), Qt::Key_Right);
    QCOMPARE(
        s_focus,
        (QStringList{"Salmon, Tuesday 3 March 2026, marked", "Salmon, Tuesday 10 March 2026, no Calculate that week"}));
    // Another year, chosen away from the calendar, leaves the reader where it is.
    named<QSpinBox>(m_page.get(), "yearChoice")->setFocus();
    // Cleared after the spin box takes the focus, since that move is itself a focus event.
    s_focus.clear();
    named<QSpinBox>(m_page.get(), "yearChoice")->setValue(2025);
    QCOMPARE(calendar()->currentDate(), QDate(2025, 3, 10));
    // Only the calendar's days begin with "Salmon", so events from the spin box itself don't count
    // against this.
    QVERIFY(s_focus.filter(QStringLiteral("Salmon")).isEmpty());
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(calendar());
    QVERIFY(table && table->tableInterface());
    // 1 January 2025 is a Wednesday, so column 0 starts on Monday 30 December 2024. Column 10
    // starts 70 days later, on 10 March, and row 1 is its Tuesday, the 11th.
    QCOMPARE(table->tableInterface()->cellAt(1, 10)->text(QAccessible::Name),
             QStringLiteral("Salmon, Tuesday 11 March 2025, no Calculate that week"));
    // Salmon's one mark is in 2026, so the count for 2025 is 0.
    QCOMPARE(table->text(QAccessible::Description), QStringLiteral("Salmon: marked on 0 days of 2025"));
}

void TestYearCalendar::choicesFollowTheCount()
{
    auto *choice = named<QComboBox>(m_page.get(), "yearSubject");
    QStringList entries;
    for (int entry = 0; entry < choice->count(); ++entry)
        entries << choice->itemText(entry);
    // The whole groups come first, then the items group by group. Kale stands before Salmon
    // although someWeeks() adds Salmon first, so the items don't simply keep the order of the
    // archive.
    QCOMPARE(entries,
             (QStringList{"All of Healthy Food", "All of Indulgences", "All of Exercises", "Kale (Healthy Food)",
                          "Salmon (Healthy Food)", "Cake (Indulgences)"}));
    auto *year = named<QSpinBox>(m_page.get(), "yearChoice");
    // The range starts with the older archived week, in 2025, and ends with the current year,
    // which is also the one shown at first.
    QCOMPARE(year->minimum(), 2025);
    QCOMPARE(year->maximum(), 2026);
    QCOMPARE(year->value(), 2026);
    // A count again keeps what was chosen.
    choose(QStringLiteral("Cake (Indulgences)"));
    ItemTally again(someWeeks(), Today);
    while (!again.step())
        ;
    m_page->setCounted(again);
    QCOMPARE(choice->currentText(), QStringLiteral("Cake (Indulgences)"));
    // The box's text alone would not show that the calendar still follows it, so the model's sheet
    // and the summary are checked too. Cake was marked only in 2025, hence 0 days of 2026.
    QCOMPARE(m_page->days()->sheet(), Sheet::Indulgence);
    QCOMPARE(named<QLabel>(m_page.get(), "yearSummary")->text(), QStringLiteral("Cake: marked on 0 days of 2026"));
}

void TestYearCalendar::anotherYearKeepsTheDay()
{
    calendar()->setCurrentDate(QDate(2026, 3, 3));
    named<QSpinBox>(m_page.get(), "yearChoice")->setValue(2025);
    QCOMPARE(m_page->days()->year(), 2025);
    // The date is kept, not the place in the grid: 3 March is a Tuesday in 2026 but a Monday in
    // 2025.
    QCOMPARE(calendar()->currentDate(), QDate(2025, 3, 3));
}

void TestYearCalendar::squaresDrawFromThePalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("marked");
    QTest::addColumn<QColor>("unmarked");
    QTest::addColumn<QColor>("ring");
    // The unmarked greys match 16% of the text colour laid over the base: 255 - 0.16 × 255 gives
    // 214 here, and 30 + 0.16 × 200 gives 62 in the dark row. The ring is the palette's text
    // colour.
    QTest::newRow("light") << lightPalette() << QColor(0x1a, 0x7f, 0x37) << QColor(214, 214, 214) << QColor(Qt::black);
    QTest::newRow("dark") << darkPalette() << QColor(0x4a, 0xc2, 0x6b) << QColor(62, 62, 62)
                          << QColor(0xe6, 0xe6, 0xe6);
}

void TestYearCalendar::squaresDrawFromThePalette()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, marked);
    QFETCH(QColor, unmarked);
    QFETCH(QColor, ring);
    m_page->setPalette(palette);
    choose(QStringLiteral("Salmon (Healthy Food)"));
    // The ring is parked on the 4th, away from the days read as plain squares.
    calendar()->setCurrentDate(QDate(2026, 3, 4));
    // The viewport is grabbed, not the whole view, so the positions from visualRect can be used on
    // the picture as they are.
    const QImage shot = calendar()->viewport()->grab().toImage();
    const auto square
        = [this](QDate day) { return YearDayDelegate::square(calendar()->visualRect(m_page->days()->indexOf(day))); };
    QCOMPARE(shot.pixelColor(square(QDate(2026, 3, 3)).center()), marked);
    // Kale is marked on the 2nd, but Salmon is the subject chosen, so the day must look unmarked.
    QCOMPARE(shot.pixelColor(square(QDate(2026, 3, 2)).center()), unmarked);
    // The day the keys are on is ringed, focus or not, a pixel off its square.
    const QRect current = square(QDate(2026, 3, 4));
    QCOMPARE(shot.pixelColor(current.center()), unmarked);
    // Going left from the square, the first pixel is the gap in the base colour and the second is
    // the ring.
    QCOMPARE(shot.pixelColor(current.left() - 2, current.center().y()), ring);
    QCOMPARE(shot.pixelColor(current.left() - 1, current.center().y()), palette.color(QPalette::Base));
    // A week without a Calculate is an outline on the base.
    const QRect uncounted = square(QDate(2026, 3, 10));
    QCOMPARE(shot.pixelColor(uncounted.center()), palette.color(QPalette::Base));
    // Here the outline only has to differ from the base; how clearly it stands out is measured in
    // coloursReadOnEitherPalette().
    QVERIFY(shot.pixelColor(uncounted.topLeft()) != palette.color(QPalette::Base));
}

void TestYearCalendar::coloursReadOnEitherPalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << lightPalette();
    QTest::newRow("dark") << darkPalette();
}

// A mark stands out from the base and from a day without one, a text that warns reads as a text.
void TestYearCalendar::coloursReadOnEitherPalette()
{
    QFETCH(QPalette, palette);
    const QColor base = palette.color(QPalette::Base);
    // Nothing is drawn here: the colours are asked for directly, so each sheet's mark is covered,
    // not only the one a page happens to show.
    for (Sheet sheet : WeekBook::Sheets) {
        const QColor mark = WeekColors::mark(palette, sheet);
        QVERIFY2(contrast(mark, base) >= 3, qPrintable(mark.name()));
        QVERIFY2(contrast(mark, WeekColors::unmarkedDay(palette)) >= 3, qPrintable(mark.name()));
    }
    QVERIFY(contrast(WeekColors::caution(palette), base) >= 4.5);
    // The outline of an uncounted day is held to 2, less than the 3 asked of a mark, and text to
    // 4.5.
    QVERIFY(contrast(WeekColors::uncountedDay(palette), base) >= 2);
    QVERIFY(contrast(palette.color(QPalette::Text), base) >= 4.5);
}

int main(int argc, char *argv[])
{
    // The platform is chosen while QApplication is being built, so the variable must be set before
    // that. A value already given is kept, which lets the accessibility case run on a real X
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestYearCalendar test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_YearCalendar.moc"
