#include "platform/ScrollingCredits.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

class TestScrollingCredits : public QObject
{
    Q_OBJECT

private:
    static QFont baseFont()
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(16);
        return f;
    }

    static void prepare(TScrollingCredits &w, const QStringList &lines)
    {
        w.resize(833, 550);
        w.setCreditsFont(baseFont());
        w.setCredits(lines);
        w.setBackgroundColor(Colors::rgb(219, 226, 166));
    }

private slots:
    void markupResolvesText_data();
    void markupResolvesText();
    void boldReplacesBaseStyle();
    void baseStyleStaysWithoutBold();
    void sizedLineIsAsTallAsAtThatSize();
    void emptyLineTakesBaseHeight();
    void animateStartsOneLineBelowBottom();
    void animateRunsTimerExactlyWhileOn();
    void zeroIntervalNeverFires();
    void intervalChangeKeepsPlace();
    void stepMovesUpOnePixel();
    void restartsAfterAllBaseLinesPassed_data();
    void restartsAfterAllBaseLinesPassed();
    void stillLayoutMatchesAnimatedAtOffsetFour();
    void paintsBackgroundAndBorder_data();
    void paintsBackgroundAndBorder();
};

void TestScrollingCredits::markupResolvesText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("pointSize"); // -1: the base font's pixel size stays

    const QColor black(0, 0, 0);
    QTest::newRow("plain") << "Plain text" << "Plain text" << false << false << false << black << -1;
    QTest::newRow("doubleAmpersands") << "And put that ampersand in with &&&&"
                                      << "And put that ampersand in with &&" << false << false << false << black << -1;
    QTest::newRow("colourCode") << "&c0,255,255;with &&c[red],[green],[blue];"
                                << "with &c[red],[green],[blue];" << false << false << false << QColor(0, 255, 255) << -1;
    QTest::newRow("sizeCode") << "&s14;with &&s[FontSize];" << "with &s[FontSize];" << false << false << false << black << 14;
    QTest::newRow("unknownCodesDropped") << "a&xb&Zc&9d" << "abcd" << false << false << false << black << -1;
    QTest::newRow("italicThenBold") << "&i&bBoth" << "Both" << true << true << false << black << -1;
    QTest::newRow("upperCaseCodes") << "&I&B&UAll" << "All" << true << true << true << black << -1;
    QTest::newRow("titleLine") << "&i&c107,0,0;&s28;Vivelta" << "Vivelta" << false << true << false
                               << QColor(107, 0, 0) << 28;
    QTest::newRow("codeAtEndAppliesToWholeLine") << "Late&u" << "Late" << false << false << true << black << -1;
    QTest::newRow("laterColourWins") << "&c1,2,3;&c4,5,6;x" << "x" << false << false << false << QColor(4, 5, 6) << -1;
    QTest::newRow("laterSizeWins") << "&s20;x&s12;" << "x" << false << false << false << black << 12;
    QTest::newRow("parametersRunToEnd") << "x&c0,0,255" << "x" << false << false << false << QColor(0, 0, 255) << -1;
    QTest::newRow("loneAmpersandAtEnd") << "x&" << "x" << false << false << false << black << -1;
}

void TestScrollingCredits::markupResolvesText()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QColor, color);
    QFETCH(int, pointSize);

    const auto parsed = TScrollingCredits::parseLine(line, baseFont(), QColor(0, 0, 0));
    QCOMPARE(parsed.text, text);
    QCOMPARE(parsed.font.bold(), bold);
    QCOMPARE(parsed.font.italic(), italic);
    QCOMPARE(parsed.font.underline(), underline);
    QCOMPARE(parsed.color, color);
    if (pointSize < 0)
        QCOMPARE(parsed.font.pixelSize(), 16);
    else
        QCOMPARE(parsed.font.pointSize(), pointSize);
}

// Bold sets the style to bold alone, so a base style goes; italic and underline are added after it.
void TestScrollingCredits::boldReplacesBaseStyle()
{
    QFont base = baseFont();
    base.setItalic(true);
    base.setUnderline(true);
    const auto bold = TScrollingCredits::parseLine(QStringLiteral("&bx"), base, Qt::black);
    QVERIFY(bold.font.bold());
    QVERIFY(!bold.font.italic());
    QVERIFY(!bold.font.underline());
    const auto boldUnderlined = TScrollingCredits::parseLine(QStringLiteral("&u&bx"), base, Qt::black);
    QVERIFY(boldUnderlined.font.underline());
    QVERIFY(!boldUnderlined.font.italic());
}

void TestScrollingCredits::baseStyleStaysWithoutBold()
{
    QFont base = baseFont();
    base.setUnderline(true);
    const auto line = TScrollingCredits::parseLine(QStringLiteral("&ix"), base, Qt::black);
    QVERIFY(line.font.underline());
    QVERIFY(line.font.italic());
}

void TestScrollingCredits::sizedLineIsAsTallAsAtThatSize()
{
    const auto line = TScrollingCredits::parseLine(QStringLiteral("&s14;with &&s[FontSize];"), baseFont(), Qt::black);
    QFont at14 = baseFont();
    at14.setPointSize(14);
    QCOMPARE(TScrollingCredits::lineHeight(line.font), QFontMetrics(at14).height());
}

void TestScrollingCredits::emptyLineTakesBaseHeight()
{
    const auto line = TScrollingCredits::parseLine(QString(), baseFont(), Qt::black);
    QVERIFY(line.text.isEmpty());
    QCOMPARE(TScrollingCredits::lineHeight(line.font), QFontMetrics(baseFont()).height());
}

// The offset uses the panel's own font, not the base font of the text.
void TestScrollingCredits::animateStartsOneLineBelowBottom()
{
    TScrollingCredits w;
    prepare(w, {QStringLiteral("one")});
    QFont own(QStringLiteral("DejaVu Sans"));
    own.setPixelSize(30);
    w.setFont(own);
    w.setAnimate(true);
    QCOMPARE(w.scrollOffset(), 550 + QFontMetrics(own).height());
    w.step();
    w.step();
    w.setAnimate(true); // turning to the page again starts it again
    QCOMPARE(w.scrollOffset(), 550 + QFontMetrics(own).height());
}

void TestScrollingCredits::animateRunsTimerExactlyWhileOn()
{
    TScrollingCredits w;
    prepare(w, {QStringLiteral("one")});
    QVERIFY(!w.timerActive());
    w.setAnimate(true);
    QVERIFY(w.animate());
    QVERIFY(w.timerActive());
    w.setAnimate(false);
    QVERIFY(!w.animate());
    QVERIFY(!w.timerActive());
}

void TestScrollingCredits::zeroIntervalNeverFires()
{
    TScrollingCredits w;
    prepare(w, {QStringLiteral("one")});
    w.setInterval(0);
    w.setAnimate(true);
    QVERIFY(!w.timerActive());
    w.setInterval(10);
    QVERIFY(w.timerActive());
    w.setInterval(0);
    QVERIFY(!w.timerActive());
    QCOMPARE(w.interval(), 0u);
}

void TestScrollingCredits::intervalChangeKeepsPlace()
{
    TScrollingCredits w;
    prepare(w, {QStringLiteral("one")});
    w.setInterval(10);
    w.setAnimate(true);
    for (int i = 0; i < 7; ++i)
        w.step();
    const int offset = w.scrollOffset();
    w.setInterval(100);
    QCOMPARE(w.interval(), 100u);
    QCOMPARE(w.scrollOffset(), offset);
    QVERIFY(w.timerActive());
}

void TestScrollingCredits::stepMovesUpOnePixel()
{
    TScrollingCredits w;
    prepare(w, {QStringLiteral("one"), QString()});
    w.setAnimate(true);
    const int start = w.scrollOffset();
    for (int i = 1; i <= 20; ++i) {
        w.step();
        QCOMPARE(w.scrollOffset(), start - i);
    }
}

void TestScrollingCredits::restartsAfterAllBaseLinesPassed_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("noLines") << QStringList();
    QTest::newRow("oneLine") << QStringList{QStringLiteral("one")};
    // The taller first line does not count: the end test uses the base height for every line.
    QTest::newRow("tallFirstLine") << QStringList{QStringLiteral("&s28;Big"), QString(), QStringLiteral("small")};
    QTest::newRow("ninetyLines") << QStringList(90, QStringLiteral("line"));
}

void TestScrollingCredits::restartsAfterAllBaseLinesPassed()
{
    QFETCH(QStringList, lines);
    TScrollingCredits w;
    prepare(w, lines);
    QSignalSpy restarted(&w, &TScrollingCredits::restarted);
    w.setAnimate(true);
    const int limit = -int(lines.size()) * TScrollingCredits::lineHeight(baseFont());
    while (w.scrollOffset() > limit)
        w.step();
    QCOMPARE(w.scrollOffset(), limit);
    w.step(); // at the limit itself the text still moves
    QCOMPARE(w.scrollOffset(), limit - 1);
    QCOMPARE(restarted.count(), 0);
    w.step();
    QCOMPARE(w.scrollOffset(), 550);
    QCOMPARE(restarted.count(), 1);
    w.step();
    QCOMPARE(w.scrollOffset(), 549);
}

// Still, every line is drawn 4 pixels lower than its place: exactly where the moving text is
// drawn when its top is at 4.
void TestScrollingCredits::stillLayoutMatchesAnimatedAtOffsetFour()
{
    const QStringList lines{QStringLiteral("&i&c107,0,0;&s28;Vivelta"), QString(), QStringLiteral("Version"),
                            QStringLiteral("&bBold &&&& wide line of text"), QStringLiteral("&c0,0,255;blue")};
    TScrollingCredits w;
    prepare(w, lines);
    const QImage still = w.grab().toImage();
    w.setAnimate(true);
    while (w.scrollOffset() > 4)
        w.step();
    const QImage moving = w.grab().toImage();
    QCOMPARE(moving, still);
    w.step();
    QVERIFY(w.grab().toImage() != still);
}

void TestScrollingCredits::paintsBackgroundAndBorder_data()
{
    QTest::addColumn<bool>("showBorder");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");
    const QColor page(219, 226, 166);
    const QColor maroon(128, 0, 0);
    QTest::newRow("topLeftCorner") << true << QPoint(0, 0) << maroon;
    QTest::newRow("bottomRightCorner") << true << QPoint(832, 549) << maroon;
    QTest::newRow("rightEdge") << true << QPoint(832, 300) << maroon;
    QTest::newRow("insideTopLeft") << true << QPoint(1, 1) << page;
    QTest::newRow("insideBottomRight") << true << QPoint(831, 548) << page;
    QTest::newRow("noBorderCorner") << false << QPoint(0, 0) << page;
    QTest::newRow("noBorderBottomRight") << false << QPoint(832, 549) << page;
}

void TestScrollingCredits::paintsBackgroundAndBorder()
{
    QFETCH(bool, showBorder);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    TScrollingCredits w;
    prepare(w, {QStringLiteral("text")});
    w.setBorderColor(Colors::clMaroon);
    w.setShowBorder(showBorder);
    const QImage img = w.grab().toImage();
    QCOMPARE(img.size(), QSize(833, 550));
    QCOMPARE(img.pixelColor(at), expected);
}

QTEST_MAIN(TestScrollingCredits)
#include "tst_ScrollingCredits.moc"
