#include "platform/Fonts.h"
#include "pages/HelpText.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QTest>

class TestHelpText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hasNinetyLines();
    void firstLineIsStyledName();
    void titleBlockAlternatesTextAndEmpty();
    void bodyAlternatesWithDoubleGapAfterThird();
    void onlyFirstLineUsesMarkup();
    void titleBlockNamesVersion();
    void everyLineFitsPanel();
    void endsWithGoodWishes();
};

void TestHelpText::initTestCase()
{
    Fonts::registerFonts();
}

void TestHelpText::hasNinetyLines()
{
    QCOMPARE(helpCredits().size(), 90);
}

void TestHelpText::firstLineIsStyledName()
{
    QCOMPARE(helpCredits().first(), QStringLiteral("&i&c107,0,0;&s28;Vivelta"));
}

// Lines 1 to 17: an empty line after every line, so text stands on the even lines.
void TestHelpText::titleBlockAlternatesTextAndEmpty()
{
    const QStringList lines = helpCredits();
    for (int i = 1; i <= 17; ++i)
        QCOMPARE(lines.at(i).isEmpty(), i % 2 == 1);
}

// Lines 18 to 89: 36 text lines, each followed by one empty line, two after the third, none after the last.
void TestHelpText::bodyAlternatesWithDoubleGapAfterThird()
{
    const QStringList lines = helpCredits();
    QList<int> textLines;
    for (int i = 18; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            textLines << i;
    }
    QCOMPARE(textLines.size(), 36);
    QCOMPARE(textLines.first(), 18);
    QCOMPARE(textLines.at(1), 20);
    QCOMPARE(textLines.at(2), 22);
    QCOMPARE(textLines.at(3), 25);
    for (int k = 4; k < textLines.size(); ++k)
        QCOMPARE(textLines.at(k), textLines.at(k - 1) + 2);
    QCOMPARE(textLines.last(), 89);
}

void TestHelpText::onlyFirstLineUsesMarkup()
{
    const QStringList lines = helpCredits();
    for (int i = 1; i < lines.size(); ++i)
        QVERIFY2(!lines.at(i).contains(QLatin1Char('&')), qPrintable(lines.at(i)));
}

void TestHelpText::titleBlockNamesVersion()
{
    const QStringList title = helpCredits().mid(1, 17);
    const qsizetype label = title.indexOf(QStringLiteral("Version"));
    QVERIFY(label >= 0);
    // The number stands on the next text line, after the label's empty line.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(title.value(label + 2)).hasMatch());
}

// The scroller does not wrap: every line has to fit the 833-pixel panel in the base font.
void TestHelpText::everyLineFitsPanel()
{
    const QFontMetrics fm(Fonts::arialBlack(16));
    const QStringList lines = helpCredits();
    for (int i = 1; i < lines.size(); ++i) {
        const int width = fm.horizontalAdvance(lines.at(i));
        QVERIFY2(width <= 833, qPrintable(QStringLiteral("line %1 is %2 wide: %3").arg(i).arg(width).arg(lines.at(i))));
    }
}

void TestHelpText::endsWithGoodWishes()
{
    QCOMPARE(helpCredits().at(89), QStringLiteral("I hope that Vivelta works for you.  Enjoy"));
}

QTEST_MAIN(TestHelpText)
#include "tst_HelpText.moc"
