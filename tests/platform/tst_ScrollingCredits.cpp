#include "platform/Fonts.h"
#include "platform/ScrollingCredits.h"
#include "ui/HelpText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// The panel drawn the straightforward way, every line parsed, measured and drawn for each picture:
// what the panel showed before it kept its drawing, and must still show pixel for pixel.
QImage directDrawing(const TScrollingCredits &w)
{
    QImage canvas(w.size(), QImage::Format_RGB32);
    canvas.fill(Colors::toQColor(w.backgroundColor()));
    QPainter p(&canvas);
    auto draw = [&](const TScrollingCredits::Line &line, int y) {
        p.setFont(line.font);
        p.setPen(line.color);
        const QFontMetrics fm = p.fontMetrics();
        p.drawText(w.width() / 2 - fm.horizontalAdvance(line.text) / 2, y + fm.ascent(), line.text);
    };
    const QColor color = Colors::toQColor(w.creditsFontColor());
    if (w.animate()) {
        int y = w.scrollOffset();
        for (const QString &source : w.credits()) {
            const auto line = TScrollingCredits::parseLine(source, w.creditsFont(), color);
            const int h = TScrollingCredits::lineHeight(line.font);
            if (y + h > 0)
                draw(line, y);
            y += h;
            if (y > w.height())
                break;
        }
    } else {
        int y = 0;
        for (const QString &source : w.credits()) {
            const auto line = TScrollingCredits::parseLine(source, w.creditsFont(), color);
            draw(line, y + 4);
            y += TScrollingCredits::lineHeight(line.font);
        }
    }
    if (w.showBorder()) {
        p.setPen(QPen(Colors::toQColor(w.borderColor()), 0));
        p.drawRect(QRect(0, 0, w.width() - 1, w.height() - 1));
    }
    return canvas;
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
    void keptDrawingMatchesDirectDrawing_data();
    void keptDrawingMatchesDirectDrawing();
    void screenMatchesDirectDrawingWhileScrolling_data();
    void screenMatchesDirectDrawingWhileScrolling();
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

void TestScrollingCredits::keptDrawingMatchesDirectDrawing_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("border");
    QTest::addColumn<bool>("animate");
    // Pictures are compared after each of these numbers of steps from the start, in turn on the
    // same panel, so that later pictures come from drawing kept from earlier ones.
    QTest::addColumn<QList<int>>("steps");

    const QList<int> wholeRun{0, 1, 2, 17, 300, 580, 581, 900, 1234, 1700, 1701, 2200, 2480, 2600, 2700};
    const QStringList help = helpCredits();
    QTest::newRow("help, panel size") << help << QSize(833, 550) << true << true << wholeRun;
    QTest::newRow("help, no border") << help << QSize(833, 550) << false << true << wholeRun;
    QTest::newRow("help, small panel") << help << QSize(240, 90) << true << true
                                       << QList<int>{0, 40, 95, 96, 500, 1000, 1500, 2000, 2100};
    QTest::newRow("help, tall narrow panel") << help << QSize(301, 1400) << true << true
                                             << QList<int>{0, 3, 1400, 2000, 2801, 3000, 3500};
    QTest::newRow("help, still") << help << QSize(833, 550) << true << false << QList<int>{0};
    QTest::newRow("mark-up, panel size") << markupSample() << QSize(833, 550) << true << true
                                         << QList<int>{0, 1, 300, 560, 570, 600, 700, 760, 780, 800};
    QTest::newRow("mark-up, odd width") << markupSample() << QSize(331, 77) << true << true
                                        << QList<int>{0, 20, 77, 100, 150, 200, 250, 300};
    QTest::newRow("mark-up, still") << markupSample() << QSize(331, 77) << false << false << QList<int>{0};
    QTest::newRow("no lines") << QStringList() << QSize(100, 50) << true << true << QList<int>{0, 10, 80};
}

void TestScrollingCredits::keptDrawingMatchesDirectDrawing()
{
    QFETCH(QStringList, lines);
    QFETCH(QSize, size);
    QFETCH(bool, border);
    QFETCH(bool, animate);
    QFETCH(QList<int>, steps);
    Fonts::registerFonts();
    TScrollingCredits w;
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
        const QImage want = directDrawing(w);
        QVERIFY2(asRgb(w.grab().toImage()) == want,
                 qPrintable(QStringLiteral("after %1 steps, offset %2").arg(n).arg(w.scrollOffset())));
    }
}

void TestScrollingCredits::screenMatchesDirectDrawingWhileScrolling_data()
{
    QTest::addColumn<bool>("border");
    QTest::newRow("border") << true;
    QTest::newRow("no border") << false;
}

// What reaches the window: the picture moved a step at a time plus the rows painted at the bottom.
void TestScrollingCredits::screenMatchesDirectDrawingWhileScrolling()
{
    QFETCH(bool, border);
    Fonts::registerFonts();
    TScrollingCredits w;
    w.resize(833, 550);
    w.setCreditsFont(Fonts::arialBlack(16));
    w.setCredits(helpCredits());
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
        QVERIFY2(shown == directDrawing(w),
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
    TScrollingCredits w;
    prepare(w, markupSample());
    w.setAnimate(true);
    for (int i = 0; i < 300; ++i)
        w.step();
    const QImage before = asRgb(w.grab().toImage());
    QCOMPARE(before, directDrawing(w));
    QVERIFY(w.setProperty(property.toLatin1(), value));
    const QImage after = asRgb(w.grab().toImage());
    QVERIFY(after != before);
    QCOMPARE(after, directDrawing(w));
    w.resize(500, 300);
    QCOMPARE(asRgb(w.grab().toImage()), directDrawing(w));
}

QTEST_MAIN(TestScrollingCredits)
#include "tst_ScrollingCredits.moc"
