#include "platform/Fonts.h"
#include "platform/TextScroller.h"

#include <QAbstractEventDispatcher>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// The periods of the timers the panel has running, as the event loop holds them.
QList<int> timerPeriods(TextScroller &w)
{
    QList<int> periods;
    for (const QAbstractEventDispatcher::TimerInfo &timer : QAbstractEventDispatcher::instance()->registeredTimers(&w))
        periods << timer.interval;
    return periods;
}

QImage asRgb(const QImage &img)
{
    return img.convertToFormat(QImage::Format_RGB32);
}

// Short lines with every kind of mark-up, the taller title first.
QStringList markupSample()
{
    return {QStringLiteral("&i&c107,0,0;&s28;Vivelta"), QString(), QStringLiteral("&bBold &&&& wide line of text"),
            QStringLiteral("&uUnderlined, just below"), QStringLiteral("&c0,0,255;&s9;small and blue"),
            QStringLiteral("&i&bjagged Qypj descenders"), QString(), QStringLiteral("&s20;Wide: WWWWWWWWWWWWWWWWWWWWWWWWWW")};
}

// Ninety lines shaped like a help text: a tall title, then lines of text with empty lines between.
QStringList longText()
{
    QStringList lines{QStringLiteral("&i&c107,0,0;&s28;Vivelta")};
    for (int i = 1; i < 90; ++i)
        lines << (i % 2 ? QString() : QStringLiteral("Line %1 of the text, short enough for the panel").arg(i));
    return lines;
}

// Rows [first, last] that hold a pixel of the colour, and columns likewise; an empty rectangle
// when none does.
QRect extentOf(const QImage &img, const QColor &color)
{
    QRect found;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == color)
                found |= QRect(x, y, 1, 1);
    return found;
}

// A panel that never painted before, given the same text and settings and stepped to the same
// place: its one paint is drawn from nothing.
QImage drawnAfresh(const TextScroller &w)
{
    TextScroller fresh;
    fresh.resize(w.size());
    fresh.setCreditsFont(w.creditsFont());
    fresh.setCreditsFontColor(w.creditsFontColor());
    fresh.setCredits(w.credits());
    fresh.setBackgroundColor(w.backgroundColor());
    fresh.setBorderColor(w.borderColor());
    fresh.setShowBorder(w.showBorder());
    fresh.setAnimate(w.animate());
    // It starts a line below the bottom edge, above any place the text reaches before it starts again.
    for (int i = 0; i < 100000 && fresh.scrollOffset() != w.scrollOffset(); ++i)
        fresh.step();
    if (fresh.scrollOffset() != w.scrollOffset())
        qFatal("the fresh panel is at %d, not %d", fresh.scrollOffset(), w.scrollOffset());
    return fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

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

    static void prepare(TextScroller &w, const QStringList &lines)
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
    void linesLandWhereTheirHeightsSay();
    void keptDrawingMatchesFirstPaint_data();
    void keptDrawingMatchesFirstPaint();
    void screenMatchesFirstPaintWhileScrolling_data();
    void screenMatchesFirstPaintWhileScrolling();
    void settingsRedrawKeptDrawing_data();
    void settingsRedrawKeptDrawing();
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

    const auto parsed = TextScroller::parseLine(line, baseFont(), QColor(0, 0, 0));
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
    const auto bold = TextScroller::parseLine(QStringLiteral("&bx"), base, Qt::black);
    QVERIFY(bold.font.bold());
    QVERIFY(!bold.font.italic());
    QVERIFY(!bold.font.underline());
    const auto boldUnderlined = TextScroller::parseLine(QStringLiteral("&u&bx"), base, Qt::black);
    QVERIFY(boldUnderlined.font.underline());
    QVERIFY(!boldUnderlined.font.italic());
}

void TestScrollingCredits::baseStyleStaysWithoutBold()
{
    QFont base = baseFont();
    base.setUnderline(true);
    const auto line = TextScroller::parseLine(QStringLiteral("&ix"), base, Qt::black);
    QVERIFY(line.font.underline());
    QVERIFY(line.font.italic());
}

void TestScrollingCredits::sizedLineIsAsTallAsAtThatSize()
{
    const auto line = TextScroller::parseLine(QStringLiteral("&s14;with &&s[FontSize];"), baseFont(), Qt::black);
    QFont at14 = baseFont();
    at14.setPointSize(14);
    QCOMPARE(TextScroller::lineHeight(line.font), QFontMetrics(at14).height());
}

void TestScrollingCredits::emptyLineTakesBaseHeight()
{
    const auto line = TextScroller::parseLine(QString(), baseFont(), Qt::black);
    QVERIFY(line.text.isEmpty());
    QCOMPARE(TextScroller::lineHeight(line.font), QFontMetrics(baseFont()).height());
}

// The offset uses the panel's own font, not the base font of the text.
void TestScrollingCredits::animateStartsOneLineBelowBottom()
{
    TextScroller w;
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
    TextScroller w;
    prepare(w, {QStringLiteral("one")});
    QCOMPARE(timerPeriods(w), QList<int>());
    w.setAnimate(true);
    QVERIFY(w.animate());
    QCOMPARE(timerPeriods(w), QList<int>{10});
    w.setAnimate(false);
    QVERIFY(!w.animate());
    QCOMPARE(timerPeriods(w), QList<int>());
}

void TestScrollingCredits::zeroIntervalNeverFires()
{
    TextScroller w;
    prepare(w, {QStringLiteral("one")});
    w.setInterval(0);
    w.setAnimate(true);
    QCOMPARE(timerPeriods(w), QList<int>());
    w.setInterval(10);
    QCOMPARE(timerPeriods(w), QList<int>{10});
    w.setInterval(0);
    QCOMPARE(timerPeriods(w), QList<int>());
    QCOMPARE(w.interval(), 0u);
}

void TestScrollingCredits::intervalChangeKeepsPlace()
{
    TextScroller w;
    prepare(w, {QStringLiteral("one")});
    w.setInterval(10);
    w.setAnimate(true);
    for (int i = 0; i < 7; ++i)
        w.step();
    const int offset = w.scrollOffset();
    w.setInterval(100);
    QCOMPARE(w.interval(), 100u);
    QCOMPARE(w.scrollOffset(), offset);
    QCOMPARE(timerPeriods(w), QList<int>{100});
}

void TestScrollingCredits::stepMovesUpOnePixel()
{
    TextScroller w;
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
    TextScroller w;
    prepare(w, lines);
    w.setAnimate(true);
    const int limit = -int(lines.size()) * TextScroller::lineHeight(baseFont());
    while (w.scrollOffset() > limit)
        w.step();
    QCOMPARE(w.scrollOffset(), limit);
    w.step(); // at the limit itself the text still moves
    QCOMPARE(w.scrollOffset(), limit - 1);
    w.step();
    QCOMPARE(w.scrollOffset(), 550);
    w.step();
    QCOMPARE(w.scrollOffset(), 549);
}

// Still, every line is drawn 4 pixels lower than its place: exactly where the moving text is
// drawn when its top is at 4.
void TestScrollingCredits::stillLayoutMatchesAnimatedAtOffsetFour()
{
    const QStringList lines{QStringLiteral("&i&c107,0,0;&s28;Vivelta"), QString(), QStringLiteral("Version"),
                            QStringLiteral("&bBold &&&& wide line of text"), QStringLiteral("&c0,0,255;blue")};
    TextScroller w;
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
    TextScroller w;
    prepare(w, {QStringLiteral("text")});
    w.setBorderColor(Colors::clMaroon);
    w.setShowBorder(showBorder);
    const QImage img = w.grab().toImage();
    QCOMPARE(img.size(), QSize(833, 550));
    QCOMPARE(img.pixelColor(at), expected);
}

void TestScrollingCredits::linesLandWhereTheirHeightsSay()
{
    // Full blocks fill their line's advance and most of its height, in colours of their own.
    const QStringList lines{QStringLiteral("&c255,0,0;\u2588\u2588\u2588"), QString(),
                            QStringLiteral("&c0,0,255;\u2588\u2588\u2588\u2588")};
    TextScroller w;
    prepare(w, lines);
    const int h = QFontMetrics(baseFont()).height();
    const QColor red(255, 0, 0), blue(0, 0, 255);
    // Still: line 0 from row 4, line 2 two heights lower.
    QImage img = w.grab().toImage();
    QRect first = extentOf(img, red), third = extentOf(img, blue);
    QVERIFY(first.top() >= 4);
    QVERIFY(first.bottom() < 4 + h);
    QVERIFY(third.top() >= 4 + 2 * h);
    QVERIFY(third.bottom() < 4 + 3 * h);
    // Centred on the panel's 833 columns: the left edge is 416 less half the text's width, both
    // halves truncated, so the two edges add up to 831 or 832.
    QVERIFY2(first.left() + first.right() == 831 || first.left() + first.right() == 832, qPrintable(QString::number(first.left())));
    QVERIFY(third.left() + third.right() == 831 || third.left() + third.right() == 832);
    QVERIFY(third.width() > first.width());

    // Moving: line 0's top at the scroll offset.
    w.setAnimate(true);
    while (w.scrollOffset() > 100)
        w.step();
    img = w.grab().toImage();
    first = extentOf(img, red);
    QVERIFY(first.top() >= 100);
    QVERIFY(first.bottom() < 100 + h);
    QVERIFY(extentOf(img, blue).top() >= 100 + 2 * h);
    // Partly above the top edge, a line is still drawn: what is left of it shows from row 1, under
    // the border.
    while (w.scrollOffset() > -3)
        w.step();
    img = w.grab().toImage();
    QCOMPARE(extentOf(img, red).top(), 1);
    QVERIFY(extentOf(img, red).bottom() < h - 3);
}

void TestScrollingCredits::keptDrawingMatchesFirstPaint_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("border");
    QTest::addColumn<bool>("animate");
    // Pictures are compared after each of these numbers of steps from the start, in turn on the
    // same panel, so that later pictures come from drawing kept from earlier ones.
    QTest::addColumn<QList<int>>("steps");

    const QList<int> wholeRun{0, 1, 2, 17, 300, 580, 581, 900, 1234, 1700, 1701, 2200, 2480, 2600, 2700};
    const QStringList help = longText();
    QTest::newRow("long text, panel size") << help << QSize(833, 550) << true << true << wholeRun;
    QTest::newRow("long text, no border") << help << QSize(833, 550) << false << true << wholeRun;
    QTest::newRow("long text, small panel") << help << QSize(240, 90) << true << true
                                            << QList<int>{0, 40, 95, 96, 500, 1000, 1500, 2000, 2100};
    QTest::newRow("long text, tall narrow panel") << help << QSize(301, 1400) << true << true
                                                  << QList<int>{0, 3, 1400, 2000, 2801, 3000, 3500};
    QTest::newRow("long text, still") << help << QSize(833, 550) << true << false << QList<int>{0};
    QTest::newRow("mark-up, panel size") << markupSample() << QSize(833, 550) << true << true
                                         << QList<int>{0, 1, 300, 560, 570, 600, 700, 760, 780, 800};
    QTest::newRow("mark-up, odd width") << markupSample() << QSize(331, 77) << true << true
                                        << QList<int>{0, 20, 77, 100, 150, 200, 250, 300};
    QTest::newRow("mark-up, still") << markupSample() << QSize(331, 77) << false << false << QList<int>{0};
    QTest::newRow("no lines") << QStringList() << QSize(100, 50) << true << true << QList<int>{0, 10, 80};
}

// What the panel paints from the text it kept drawn, step after step, is what a panel that never
// painted before shows at the same place.
void TestScrollingCredits::keptDrawingMatchesFirstPaint()
{
    QFETCH(QStringList, lines);
    QFETCH(QSize, size);
    QFETCH(bool, border);
    QFETCH(bool, animate);
    QFETCH(QList<int>, steps);
    Fonts::registerFonts();
    TextScroller w;
    w.resize(size);
    w.setCreditsFont(Fonts::arialBlack(16));
    w.setCredits(lines);
    w.setBackgroundColor(Colors::rgb(219, 226, 166));
    w.setShowBorder(border);
    w.setAnimate(animate);
    int done = 0;
    for (int n : steps) {
        for (; done < n; ++done)
            w.step();
        const QImage shown = asRgb(w.grab().toImage());
        QVERIFY2(shown == drawnAfresh(w),
                 qPrintable(QStringLiteral("after %1 steps, offset %2").arg(n).arg(w.scrollOffset())));
        QVERIFY(asRgb(w.grab().toImage()) == shown);
    }
}

void TestScrollingCredits::screenMatchesFirstPaintWhileScrolling_data()
{
    QTest::addColumn<bool>("border");
    QTest::newRow("border") << true;
    QTest::newRow("no border") << false;
}

// What reaches the window: the picture moved a step at a time plus the rows painted at the bottom.
void TestScrollingCredits::screenMatchesFirstPaintWhileScrolling()
{
    QFETCH(bool, border);
    Fonts::registerFonts();
    TextScroller w;
    w.resize(833, 550);
    w.setCreditsFont(Fonts::arialBlack(16));
    w.setCredits(longText());
    w.setBackgroundColor(Colors::rgb(219, 226, 166));
    w.setShowBorder(border);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setAnimate(true);
    // The test takes the steps: a timer step between a step's paint and the look at the window
    // would leave its incoming row still to paint.
    w.setInterval(0);
    const QSet<int> checks{0, 1, 2, 50, 577, 578, 1000, 1650, 2300, 2610, 2620};
    for (int n = 0; n <= 2620; ++n) {
        if (n > 0)
            w.step();
        QCoreApplication::processEvents();
        if (!checks.contains(n))
            continue;
        const QImage shown = asRgb(w.screen()->grabWindow(w.winId()).toImage());
        QVERIFY2(shown == drawnAfresh(w),
                 qPrintable(QStringLiteral("after %1 steps, offset %2").arg(n).arg(w.scrollOffset())));
    }
}

void TestScrollingCredits::settingsRedrawKeptDrawing_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("Credits") << "Credits" << QVariant(QStringList{QStringLiteral("other"), QStringLiteral("&btext")});
    QTest::newRow("CreditsFont") << "CreditsFont" << QVariant(QFont(QStringLiteral("DejaVu Sans"), 20));
    QTest::newRow("CreditsFontColor") << "CreditsFontColor" << QVariant::fromValue(Colors::clMaroon);
    QTest::newRow("BackgroundColor") << "BackgroundColor" << QVariant::fromValue(Colors::clWhite);
    QTest::newRow("BorderColor") << "BorderColor" << QVariant::fromValue(Colors::clFuchsia);
    QTest::newRow("ShowBorder") << "ShowBorder" << QVariant(false);
}

// A setting changed after the panel has been drawn shows at the next drawing, as drawn afresh.
void TestScrollingCredits::settingsRedrawKeptDrawing()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    TextScroller w;
    prepare(w, markupSample());
    w.setAnimate(true);
    for (int i = 0; i < 300; ++i)
        w.step();
    const QImage before = asRgb(w.grab().toImage());
    QVERIFY(w.setProperty(property.toLatin1(), value));
    const QImage after = asRgb(w.grab().toImage());
    QVERIFY(after != before);
    QCOMPARE(after, drawnAfresh(w));
    w.resize(500, 300);
    QCOMPARE(asRgb(w.grab().toImage()), drawnAfresh(w));
}

QTEST_MAIN(TestScrollingCredits)
#include "tst_TextScroller.moc"
