// The Main page over a book of its own, without a window: Calculate and Delete follow what the book
// offers, and pressing them acts on the book.

#include "controls/GradientLabel.h"
#include "model/WeekBook.h"
#include "platform/ColorButton.h"
#include "platform/Fonts.h"
#include "pages/MainPage.h"

#include <QTest>

using Sheet = WeekBook::Sheet;

class TestMainPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test function, so the fonts are registered before a page is
    // built.
    void initTestCase() { Fonts::registerFonts(); }
    void buttonsFollowTheBook_data();
    void buttonsFollowTheBook();
    void buttonsPressedActOnTheBook();
};

void TestMainPage::buttonsFollowTheBook_data()
{
    // The column names and types here have to match the QFETCH calls in buttonsFollowTheBook().
    QTest::addColumn<bool>("sunday");
    QTest::addColumn<bool>("endOfWeek");
    QTest::addColumn<bool>("calculateEnabled");
    QTest::addColumn<bool>("deleteEnabled");
    QTest::newRow("mid-week") << false << false << false << false;
    // A Sunday offers Calculate alone; offerEndOfWeek() offers Delete as well.
    QTest::newRow("Sunday") << true << false << true << false;
    QTest::newRow("day double-clicked") << false << true << true << true;
}

void TestMainPage::buttonsFollowTheBook()
{
    QFETCH(bool, sunday);
    QFETCH(bool, endOfWeek);
    QFETCH(bool, calculateEnabled);
    QFETCH(bool, deleteEnabled);
    WeekBook book;
    // Made before the book changes, so the first two checks pass only if the page follows later
    // changes.
    MainPage page(book);
    if (sunday)
        book.startOn(QDate(2026, 12, 13)); // a Sunday
    if (endOfWeek)
        book.offerEndOfWeek();
    QCOMPARE(page.totalise()->isEnabled(), calculateEnabled);
    QCOMPARE(page.erase1()->isEnabled(), deleteEnabled);
    // A page made over a book that already offers them shows the same.
    MainPage later(book);
    QCOMPARE(later.totalise()->isEnabled(), calculateEnabled);
    QCOMPARE(later.erase1()->isEnabled(), deleteEnabled);
}

void TestMainPage::buttonsPressedActOnTheBook()
{
    WeekBook book;
    MainPage page(book);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // A single Y on the Exercise sheet is the whole score: Calculate turns it into 50, captioned
    // with six digits as 000050.
    book.sheet(Sheet::Exercise).setCell(1, 1, QStringLiteral("Y"));
    // Both buttons start disabled, and a disabled button ignores clicks, so the offer has to come
    // before the first click.
    book.offerEndOfWeek();
    QTest::mouseClick(page.totalise(), Qt::LeftButton);
    QCOMPARE(book.weekScore(), 50);
    QCOMPARE(page.Gcap()->caption(), QStringLiteral("000050"));
    // Calculating uses up its own offer but leaves Delete enabled, which the next click relies on.
    QVERIFY(!page.totalise()->isEnabled());
    QVERIFY(page.erase1()->isEnabled());
    QTest::mouseClick(page.erase1(), Qt::LeftButton);
    // Delete empties the cell, sets the score back to 0 and withdraws its own offer.
    QCOMPARE(book.sheet(Sheet::Exercise).cell(1, 1), QString());
    QCOMPARE(book.weekScore(), 0);
    QVERIFY(!page.erase1()->isEnabled());
}

QTEST_MAIN(TestMainPage)
#include "tst_MainPage.moc"
