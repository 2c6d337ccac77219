#include "platform/TextScroller.h"
#include "platform/TextScrollerAccessible.h"

#include <QAccessible>
#include <QTest>

// A screen reader reads the scrolling help as plain text: every line, without its mark-up.
class TestScrollingCreditsAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linesReadWithoutMarkup_data();
    void linesReadWithoutMarkup();
    void textRangesAndLines();
};

void TestScrollingCreditsAccessible::initTestCase()
{
    TextScrollerAccessible::install();
}

void TestScrollingCreditsAccessible::linesReadWithoutMarkup_data()
{
    QTest::addColumn<QStringList>("credits");
    QTest::addColumn<QString>("read");
    QTest::newRow("title") << QStringList{"&i&c107,0,0;&s28;Vivelta", "", "Version"} << "Vivelta\n\nVersion";
    QTest::newRow("ampersands") << QStringList{"And put that ampersand in with &&&&"}
                                << "And put that ampersand in with &&";
    QTest::newRow("code mid-line") << QStringList{"&c0,255,255;with &&c[red],[green],[blue];"}
                                   << "with &c[red],[green],[blue];";
    QTest::newRow("unknown code") << QStringList{"a&zb"} << "ab";
    QTest::newRow("nothing") << QStringList{} << "";
}

void TestScrollingCreditsAccessible::linesReadWithoutMarkup()
{
    QFETCH(QStringList, credits);
    QFETCH(QString, read);
    TextScroller scroller;
    scroller.setCredits(credits);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&scroller);
    QVERIFY(iface);
    // A text a reader reads by lines, not a label it reads by name.
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().readOnly);
    QVERIFY(!iface->state().editable);
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), int(read.size()));
    QCOMPARE(text->text(0, text->characterCount()), read);
}

// What a screen reader's line-by-line reading asks for, whatever the text's place on screen.
void TestScrollingCreditsAccessible::textRangesAndLines()
{
    TextScroller scroller;
    scroller.setCredits({"&bFirst", "", "Second line"});
    scroller.setAnimate(true);
    scroller.step();
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&scroller)->textInterface();
    QCOMPARE(text->text(2, 5), QStringLiteral("rst"));
    QCOMPARE(text->text(0, -1), QStringLiteral("First\n\nSecond line"));
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(9, QAccessible::LineBoundary, &start, &end), QStringLiteral("Second line"));
    QCOMPARE(start, 7);
    QCOMPARE(text->selectionCount(), 0);
}

QTEST_MAIN(TestScrollingCreditsAccessible)
#include "tst_TextScrollerAccessible.moc"
