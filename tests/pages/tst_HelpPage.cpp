/*
 * Checks the help page on its own, without showing a window: how its speed adjustor is configured,
 * how its scrolling text starts and restarts, and how the one drives the other. Each test builds a
 * fresh page, so no state passes between tests. The adjustor's position becomes the scroller's
 * interval, and scrolling starts only with restartScrolling().
 */
#include "controls/Adjustor.h"
#include "controls/ArrowBox.h"
#include "platform/Fonts.h"
#include "platform/TextScroller.h"
#include "pages/HelpPage.h"
#include "pages/HelpText.h"

#include "common/Named.h"

#include <QAbstractEventDispatcher>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

class tst_HelpPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fonts::registerFonts(); }
    void speedAdjustorAsConfigured();
    void helpTextStillUntilShown();
    void restartStartsBelowThePanel();
    void scrollIntervalGoesToThePanel();
    void speedAdjustorDrivesTheScroller();
};

// The page's adjustor in its place, reporting 0, 10 and 10 while it is configured, and left at 10
// with both lower arrows off.
void tst_HelpPage::speedAdjustorAsConfigured()
{
    HelpPage page;
    Adjustor *twist = page.twist();
    QCOMPARE(twist->objectName(), QStringLiteral("twist"));
    QCOMPARE(twist->geometry(), QRect(962, 248, 65, 57));
    QList<int> reported;
    // Connected before configuring, since the positions are reported during that call.
    connect(twist, &Adjustor::adjust, this, [&](QObject *, int position) { reported.append(position); });
    page.configureSpeedAdjustor();
    QCOMPARE(reported, QList<int>({0, 10, 10}));
    QVERIFY(twist->wantSpecial());
    QCOMPARE(twist->minimum(), 10);
    QCOMPARE(twist->maximum(), 100);
    QCOMPARE(twist->smallAdjustment(), qint16(5));
    QCOMPARE(twist->bigAdjustment(), qint16(10));
    QCOMPARE(twist->valueBox()->text(), QStringLiteral("10"));
    QVERIFY(named<ArrowBox>(twist, "FFineBox")->upButton()->isEnabled());
    QVERIFY(!named<ArrowBox>(twist, "FFineBox")->downButton()->isEnabled());
    QVERIFY(named<ArrowBox>(twist, "FCoarseBox")->upButton()->isEnabled());
    QVERIFY(!named<ArrowBox>(twist, "FCoarseBox")->downButton()->isEnabled());
}

void tst_HelpPage::helpTextStillUntilShown()
{
    HelpPage page;
    TextScroller *helper = page.helper();
    QCOMPARE(helper->geometry(), QRect(9, 8, 833, 550));
    QCOMPARE(helper->credits(), helpCredits());
    QVERIFY(!helper->animate());
    // Covers timers the scroller starts on itself; a stopped animation must not leave one running.
    QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(helper).isEmpty());
    QCOMPARE(helper->interval(), 10u);
    QVERIFY(helper->showBorder());
    QCOMPARE(helper->backgroundColor(), Colors::clWhite);
    page.applyStartupColours();
    QCOMPARE(helper->backgroundColor(), Colors::PageColor);
}

// Each visit starts the text again a line below the panel's bottom edge.
void tst_HelpPage::restartStartsBelowThePanel()
{
    HelpPage page;
    TextScroller *helper = page.helper();
    page.restartScrolling();
    QVERIFY(helper->animate());
    const int start = helper->scrollOffset();
    // The panel is 550 high, so a larger offset puts the text out of sight below it.
    QVERIFY(start > 550);
    // Stepped by hand with no event loop running in between, so no timer tick adds to the count:
    // two steps move the text by exactly 2.
    helper->step();
    helper->step();
    QCOMPARE(helper->scrollOffset(), start - 2);
    page.restartScrolling();
    QCOMPARE(helper->scrollOffset(), start);
}

void tst_HelpPage::scrollIntervalGoesToThePanel()
{
    HelpPage page;
    // Differs from a new page's 10, so the check cannot pass on the initial value.
    page.setScrollInterval(55);
    QCOMPARE(page.helper()->interval(), 55u);
}

// The page wires its adjustor to its scroller itself; no window passes the speed on.
void tst_HelpPage::speedAdjustorDrivesTheScroller()
{
    HelpPage page;
    page.configureSpeedAdjustor();
    // A new page already has 10, so it is the 35 and 45 below that prove the connection.
    QCOMPARE(page.helper()->interval(), 10u);
    page.twist()->setPosition(35);
    QCOMPARE(page.helper()->interval(), 35u);
    // The coarse arrow adds the big adjustment: 35 + 10 = 45, where a fine step of 5 would give
    // 40.
    QTest::mouseClick(named<ArrowBox>(page.twist(), "FCoarseBox")->upButton(), Qt::LeftButton);
    QCOMPARE(page.helper()->interval(), 45u);
}

QTEST_MAIN(tst_HelpPage)
#include "tst_HelpPage.moc"
