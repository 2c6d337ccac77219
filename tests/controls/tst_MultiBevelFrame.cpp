#include "common/PictureCacheCheck.h"
#include "controls/MultiBevelFrame.h"

#include <QtTest>

#include "common/PaintProbe.h"

namespace {

const QColor Behind(255, 0, 255);
const QColor Face(0, 0, 255);
const QColor Light(255, 0, 0);
const QColor Dark(0, 128, 0);

QImage render(MultiBevelFrame &bevel)
{
    return renderOver(bevel, Behind);
}

// A bar with its own colours, so each pixel tells which part drew it.
void setUpBar(MultiBevelFrame &bevel, MultiBevelFrame::TBevelShape shape, int w, int d)
{
    bevel.resize(40, 30);
    bevel.setShape(shape);
    bevel.setBevelWidth(w);
    bevel.setBorderWidth(d);
    bevel.setBevelOuter(MultiBevelFrame::bstRaised);
    bevel.setColor(Colors::rgb(0, 0, 255)); // Face
    bevel.setColorFixed(false);
    bevel.setColorHighlight(Colors::rgb(255, 0, 0)); // Light
    bevel.setColorShadow(Colors::rgb(0, 128, 0)); // Dark
}

// A picture written out a row a string: L the highlight, D the shadow, F the band's colour, and
// "." the background left alone.
QImage picture(const QStringList &rows)
{
    QImage img(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QChar c = rows.at(y).at(x);
            img.setPixelColor(x, y, c == u'L' ? Light : c == u'D' ? Dark : c == u'F' ? Face : Behind);
        }
    return img;
}

// Fails naming the first pixel that differs, which says more than two unequal pictures.
void comparePictures(const QImage &actual, const QImage &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixelColor(x, y) != expected.pixelColor(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                     .arg(x).arg(y)
                                     .arg(actual.pixelColor(x, y).name(), expected.pixelColor(x, y).name())));
}

struct Frame
{
    MultiBevelFrame::TBevelShape shape;
    MultiBevelFrame::TBevelStyle outer, inner;
    QSize size;
    int w, d;
    bool transparent;
};

void setUp(MultiBevelFrame &bevel, const Frame &f)
{
    bevel.resize(f.size);
    bevel.setShape(f.shape);
    bevel.setBevelOuter(f.outer);
    bevel.setBevelInner(f.inner);
    bevel.setBevelWidth(f.w);
    bevel.setBorderWidth(f.d);
    bevel.setTransparent(f.transparent);
    bevel.setColor(Colors::PageColor);
}

} // namespace

Q_DECLARE_METATYPE(Frame)

class tst_MultiBevelFrame : public QObject
{
    Q_OBJECT

private slots:
    void constructedValues();
    void surroundRings_data();
    void surroundRings();
    void colorFixedDerivesFromColor_data();
    void colorFixedDerivesFromColor();
    void btnFaceGivesSystemColours();
    void directColoursIgnoredWhileFixed();
    void switchingColorFixedOnRecomputes();
    void colorAlwaysRepaints();
    void lineShapeCorners_data();
    void lineShapeCorners();
    void middleLineFillsOddBand_data();
    void middleLineFillsOddBand();
    void zeroBorderLineIsOnePixel();
    void transparentRectLeavesBand();
    void nothingDrawnWithoutBevelsWhenTransparent_data();
    void nothingDrawnWithoutBevelsWhenTransparent();
    void outerNoneDrawsBandOnWholeRect();
    void oversizedBevelDoesNotCrash();
    void wholeFrames_data();
    void wholeFrames();
    void keptPictureMatchesFirstPaint_data();
    void keptPictureMatchesFirstPaint();
    void changeAfterPaintShowsAsDrawnAfresh_data();
    void changeAfterPaintShowsAsDrawnAfresh();
};

void tst_MultiBevelFrame::constructedValues()
{
    MultiBevelFrame bevel;
    QCOMPARE(bevel.size(), QSize(50, 50));
    QCOMPARE(bevel.bevelInner(), MultiBevelFrame::bstNone);
    QCOMPARE(bevel.bevelOuter(), MultiBevelFrame::bstLowered);
    QCOMPARE(bevel.bevelWidth(), 1);
    QCOMPARE(bevel.borderWidth(), 0);
    QCOMPARE(bevel.color(), Colors::clBtnFace);
    QVERIFY(bevel.colorFixed());
    QCOMPARE(bevel.colorHighlight(), Colors::clBtnHighlight);
    QCOMPARE(bevel.colorShadow(), Colors::clBtnShadow);
    QCOMPARE(bevel.shape(), MultiBevelFrame::bspRect);
    QVERIFY(!bevel.transparent());
}

void tst_MultiBevelFrame::surroundRings_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");
    const QColor shadow(155, 162, 102), highlight(255, 255, 230), page(219, 226, 166);
    QTest::newRow("outer top-left") << QPoint(0, 0) << shadow;
    QTest::newRow("outer top") << QPoint(200, 2) << shadow;
    QTest::newRow("outer left") << QPoint(3, 200) << shadow;
    QTest::newRow("outer top-right corner") << QPoint(528, 0) << highlight;
    QTest::newRow("outer bottom-left corner") << QPoint(0, 384) << highlight;
    QTest::newRow("outer bottom-right") << QPoint(528, 384) << highlight;
    QTest::newRow("outer right") << QPoint(525, 200) << highlight;
    QTest::newRow("outer bottom") << QPoint(200, 381) << highlight;
    QTest::newRow("outer sixth ring") << QPoint(5, 5) << shadow;
    QTest::newRow("band top-left") << QPoint(6, 6) << page;
    QTest::newRow("band bottom-right") << QPoint(522, 378) << page;
    QTest::newRow("band inner edge") << QPoint(11, 11) << page;
    QTest::newRow("inner top-left") << QPoint(12, 12) << shadow;
    QTest::newRow("inner top-right corner") << QPoint(516, 12) << highlight;
    QTest::newRow("inner bottom-left corner") << QPoint(12, 372) << highlight;
    QTest::newRow("inner bottom-right") << QPoint(516, 372) << highlight;
    QTest::newRow("inner sixth ring") << QPoint(17, 17) << shadow;
    QTest::newRow("inner sixth ring right") << QPoint(511, 200) << highlight;
    QTest::newRow("inner sixth ring bottom") << QPoint(200, 367) << highlight;
    QTest::newRow("interior top-left") << QPoint(18, 18) << Behind;
    QTest::newRow("interior bottom-right") << QPoint(510, 366) << Behind;
    QTest::newRow("interior middle") << QPoint(264, 192) << Behind;
}

void tst_MultiBevelFrame::surroundRings()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    // Placed in yellow, then given the page colour at start-up.
    MultiBevelFrame surround;
    surround.resize(529, 385);
    surround.setBevelInner(MultiBevelFrame::bstLowered);
    surround.setBevelWidth(6);
    surround.setBorderWidth(6);
    surround.setColor(Colors::clYellow);
    surround.setColorHighlight(4259839);
    surround.setColorShadow(49087);
    surround.setColor(Colors::PageColor);
    QCOMPARE(render(surround).pixelColor(at), expected);
}

void tst_MultiBevelFrame::colorFixedDerivesFromColor_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<TColor>("highlight");
    QTest::addColumn<TColor>("shadow");
    QTest::newRow("yellow") << Colors::clYellow << TColor(0x40FFFF) << TColor(0x00BFBF);
    QTest::newRow("page") << Colors::PageColor << TColor(0xE6FFFF) << TColor(0x66A29B);
    QTest::newRow("black") << Colors::clBlack << TColor(0x404040) << TColor(0x000000);
}

void tst_MultiBevelFrame::colorFixedDerivesFromColor()
{
    QFETCH(TColor, color);
    QFETCH(TColor, highlight);
    QFETCH(TColor, shadow);
    MultiBevelFrame bevel;
    bevel.setColor(color);
    QCOMPARE(bevel.colorHighlight(), highlight);
    QCOMPARE(bevel.colorShadow(), shadow);
}

void tst_MultiBevelFrame::btnFaceGivesSystemColours()
{
    MultiBevelFrame bevel;
    bevel.setColor(Colors::clYellow);
    bevel.setColor(Colors::clBtnFace);
    QCOMPARE(bevel.colorHighlight(), Colors::clBtnHighlight);
    QCOMPARE(bevel.colorShadow(), Colors::clBtnShadow);
}

void tst_MultiBevelFrame::directColoursIgnoredWhileFixed()
{
    MultiBevelFrame bevel;
    bevel.setColor(Colors::clYellow);
    bevel.setColorHighlight(Colors::clNavy);
    bevel.setColorShadow(Colors::clNavy);
    QCOMPARE(bevel.colorHighlight(), TColor(0x40FFFF));
    QCOMPARE(bevel.colorShadow(), TColor(0x00BFBF));
    bevel.setColorFixed(false);
    // Switching off keeps the derived colours until they are set directly.
    QCOMPARE(bevel.colorHighlight(), TColor(0x40FFFF));
    bevel.setColorHighlight(Colors::clNavy);
    bevel.setColorShadow(Colors::clMaroon);
    QCOMPARE(bevel.colorHighlight(), Colors::clNavy);
    QCOMPARE(bevel.colorShadow(), Colors::clMaroon);
}

void tst_MultiBevelFrame::switchingColorFixedOnRecomputes()
{
    MultiBevelFrame bevel;
    bevel.setColorFixed(false);
    bevel.setColor(Colors::clYellow);
    QCOMPARE(bevel.colorHighlight(), Colors::clBtnHighlight);
    bevel.setColorFixed(true);
    QCOMPARE(bevel.colorHighlight(), TColor(0x40FFFF));
    QCOMPARE(bevel.colorShadow(), TColor(0x00BFBF));
}

void tst_MultiBevelFrame::colorAlwaysRepaints()
{
    QWidget host;
    host.resize(100, 100);
    auto *bevel = new MultiBevelFrame(&host);
    PaintCounter counter;
    bevel->installEventFilter(&counter);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCoreApplication::processEvents();
    counter.count = 0;
    bevel->setBevelWidth(1); // unchanged: no repaint
    QCoreApplication::processEvents();
    QCOMPARE(counter.count, 0);
    bevel->setColor(bevel->color()); // unchanged, yet repaints
    QCoreApplication::processEvents();
    QVERIFY(counter.count > 0);
}

void tst_MultiBevelFrame::lineShapeCorners_data()
{
    QTest::addColumn<MultiBevelFrame::TBevelShape>("shape");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");
    using B = MultiBevelFrame;
    // w 2, d 3: a bar 7 pixels thick; raised, so the highlight is c1 and the shadow c2.
    QTest::newRow("top: top-left") << B::bspTopLine << QPoint(0, 0) << Light;
    QTest::newRow("top: top-right is c2") << B::bspTopLine << QPoint(39, 0) << Dark;
    QTest::newRow("top: bottom-left is c2") << B::bspTopLine << QPoint(0, 6) << Dark;
    QTest::newRow("top: ring 2 top-right") << B::bspTopLine << QPoint(38, 1) << Dark;
    QTest::newRow("top: ring 2 top-left") << B::bspTopLine << QPoint(1, 1) << Light;
    QTest::newRow("top: band") << B::bspTopLine << QPoint(2, 2) << Face;
    QTest::newRow("top: band end") << B::bspTopLine << QPoint(37, 4) << Face;
    QTest::newRow("top: below bar") << B::bspTopLine << QPoint(20, 7) << Behind;
    QTest::newRow("left: top-right is c2") << B::bspLeftLine << QPoint(6, 0) << Dark;
    QTest::newRow("left: bottom-left is c2") << B::bspLeftLine << QPoint(0, 29) << Dark;
    QTest::newRow("left: band") << B::bspLeftLine << QPoint(4, 27) << Face;
    QTest::newRow("left: beside bar") << B::bspLeftLine << QPoint(7, 10) << Behind;
    QTest::newRow("bottom: top-left") << B::bspBottomLine << QPoint(0, 23) << Light;
    QTest::newRow("bottom: top-right is c1") << B::bspBottomLine << QPoint(39, 23) << Light;
    QTest::newRow("bottom: bottom-left is c1") << B::bspBottomLine << QPoint(0, 29) << Light;
    QTest::newRow("bottom: bottom-right") << B::bspBottomLine << QPoint(39, 29) << Dark;
    QTest::newRow("bottom: bottom row") << B::bspBottomLine << QPoint(1, 29) << Dark;
    QTest::newRow("bottom: right column") << B::bspBottomLine << QPoint(39, 24) << Dark;
    QTest::newRow("bottom: ring 2 top-right is c1") << B::bspBottomLine << QPoint(38, 24) << Light;
    QTest::newRow("bottom: ring 2 bottom-left is c1") << B::bspBottomLine << QPoint(1, 28) << Light;
    QTest::newRow("bottom: ring 2 bottom") << B::bspBottomLine << QPoint(2, 28) << Dark;
    QTest::newRow("bottom: band") << B::bspBottomLine << QPoint(2, 25) << Face;
    QTest::newRow("bottom: above bar") << B::bspBottomLine << QPoint(20, 22) << Behind;
    QTest::newRow("right: top-left") << B::bspRightLine << QPoint(33, 0) << Light;
    QTest::newRow("right: top-right is c1") << B::bspRightLine << QPoint(39, 0) << Light;
    QTest::newRow("right: bottom-left is c1") << B::bspRightLine << QPoint(33, 29) << Light;
    QTest::newRow("right: bottom-right") << B::bspRightLine << QPoint(39, 29) << Dark;
    QTest::newRow("right: band") << B::bspRightLine << QPoint(35, 27) << Face;
    QTest::newRow("right: beside bar") << B::bspRightLine << QPoint(32, 10) << Behind;
}

void tst_MultiBevelFrame::lineShapeCorners()
{
    QFETCH(MultiBevelFrame::TBevelShape, shape);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    MultiBevelFrame bevel;
    setUpBar(bevel, shape, 2, 3);
    QCOMPARE(render(bevel).pixelColor(at), expected);
}

void tst_MultiBevelFrame::middleLineFillsOddBand_data()
{
    QTest::addColumn<MultiBevelFrame::TBevelShape>("shape");
    QTest::addColumn<int>("d");
    QTest::newRow("top 1") << MultiBevelFrame::bspTopLine << 1;
    QTest::newRow("top 5") << MultiBevelFrame::bspTopLine << 5;
    QTest::newRow("bottom 5") << MultiBevelFrame::bspBottomLine << 5;
    QTest::newRow("left 1") << MultiBevelFrame::bspLeftLine << 1;
    QTest::newRow("right 5") << MultiBevelFrame::bspRightLine << 5;
}

// The band between the rings is filled whole, also for odd widths, where a line centred on
// w + ceil(d / 2) would leave the band's first row or column bare.
void tst_MultiBevelFrame::middleLineFillsOddBand()
{
    QFETCH(MultiBevelFrame::TBevelShape, shape);
    QFETCH(int, d);
    MultiBevelFrame bevel;
    setUpBar(bevel, shape, 2, d);
    const QImage img = render(bevel);
    const bool horizontal = shape == MultiBevelFrame::bspTopLine || shape == MultiBevelFrame::bspBottomLine;
    const int length = horizontal ? 40 : 30, across = horizontal ? 30 : 40;
    const bool nearEdge = shape == MultiBevelFrame::bspTopLine || shape == MultiBevelFrame::bspLeftLine;
    for (int i = 2; i < length - 2; ++i)
        for (int k = 0; k < d; ++k) {
            const int c = nearEdge ? 2 + k : across - 2 - d + k;
            QCOMPARE(img.pixelColor(horizontal ? QPoint(i, c) : QPoint(c, i)), Face);
        }
}

void tst_MultiBevelFrame::zeroBorderLineIsOnePixel()
{
    MultiBevelFrame bevel;
    setUpBar(bevel, MultiBevelFrame::bspTopLine, 1, 0);
    bevel.setBevelOuter(MultiBevelFrame::bstNone);
    const QImage img = render(bevel);
    QCOMPARE(img.pixelColor(1, 1), Face);
    QCOMPARE(img.pixelColor(38, 1), Face);
    QCOMPARE(img.pixelColor(0, 1), Behind);
    QCOMPARE(img.pixelColor(39, 1), Behind);
    QCOMPARE(img.pixelColor(20, 0), Behind);
    QCOMPARE(img.pixelColor(20, 2), Behind);
}

void tst_MultiBevelFrame::transparentRectLeavesBand()
{
    MultiBevelFrame bevel;
    setUpBar(bevel, MultiBevelFrame::bspRect, 2, 3);
    bevel.setBevelInner(MultiBevelFrame::bstLowered);
    bevel.setTransparent(true);
    const QImage img = render(bevel);
    QCOMPARE(img.pixelColor(0, 0), Light);
    QCOMPARE(img.pixelColor(2, 2), Behind);
    QCOMPARE(img.pixelColor(4, 4), Behind);
    QCOMPARE(img.pixelColor(5, 5), Dark);
    QCOMPARE(img.pixelColor(20, 15), Behind);
}

void tst_MultiBevelFrame::nothingDrawnWithoutBevelsWhenTransparent_data()
{
    QTest::addColumn<MultiBevelFrame::TBevelShape>("shape");
    QTest::newRow("rect") << MultiBevelFrame::bspRect;
    QTest::newRow("bottom") << MultiBevelFrame::bspBottomLine;
    QTest::newRow("right") << MultiBevelFrame::bspRightLine;
    QTest::newRow("top") << MultiBevelFrame::bspTopLine;
}

void tst_MultiBevelFrame::nothingDrawnWithoutBevelsWhenTransparent()
{
    QFETCH(MultiBevelFrame::TBevelShape, shape);
    MultiBevelFrame bevel;
    setUpBar(bevel, shape, 2, 3);
    bevel.setBevelOuter(MultiBevelFrame::bstNone);
    bevel.setBevelInner(MultiBevelFrame::bstNone);
    bevel.setTransparent(true);
    QImage blank(bevel.size(), QImage::Format_RGB32);
    blank.fill(Behind);
    QCOMPARE(render(bevel), blank);
}

void tst_MultiBevelFrame::outerNoneDrawsBandOnWholeRect()
{
    MultiBevelFrame bevel;
    setUpBar(bevel, MultiBevelFrame::bspRect, 2, 3);
    bevel.setBevelOuter(MultiBevelFrame::bstNone);
    bevel.setBevelInner(MultiBevelFrame::bstRaised);
    const QImage img = render(bevel);
    QCOMPARE(img.pixelColor(0, 0), Face);
    QCOMPARE(img.pixelColor(39, 29), Face);
    QCOMPARE(img.pixelColor(2, 2), Face);
    QCOMPARE(img.pixelColor(3, 3), Light);
    QCOMPARE(img.pixelColor(36, 3), Dark);
    QCOMPARE(img.pixelColor(4, 4), Light);
    QCOMPARE(img.pixelColor(5, 5), Behind);
}

void tst_MultiBevelFrame::oversizedBevelDoesNotCrash()
{
    MultiBevelFrame bevel;
    bevel.resize(10, 10);
    bevel.setBevelWidth(30);
    bevel.setBorderWidth(20);
    bevel.setBevelInner(MultiBevelFrame::bstRaised);
    for (auto shape : {MultiBevelFrame::bspRect, MultiBevelFrame::bspTopLine, MultiBevelFrame::bspBottomLine,
                       MultiBevelFrame::bspLeftLine, MultiBevelFrame::bspRightLine}) {
        bevel.setShape(shape);
        QVERIFY(!render(bevel).isNull());
    }
}

void tst_MultiBevelFrame::wholeFrames_data()
{
    QTest::addColumn<MultiBevelFrame::TBevelShape>("shape");
    QTest::addColumn<MultiBevelFrame::TBevelStyle>("outer");
    QTest::addColumn<MultiBevelFrame::TBevelStyle>("inner");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("d");
    QTest::addColumn<QStringList>("rows");
    using B = MultiBevelFrame;
    // Raised outside, lowered inside, a one-pixel band between: the interior is left alone.
    QTest::newRow("rect") << B::bspRect << B::bstRaised << B::bstLowered << 1 << 1
                          << QStringList{"LLLLLLLLLD",
                                         "LFFFFFFFFD",
                                         "LFDDDDDLFD",
                                         "LFD....LFD",
                                         "LFD....LFD",
                                         "LFLLLLLLFD",
                                         "LFFFFFFFFD",
                                         "DDDDDDDDDD"};
    // Three rings in a control four pixels high: the innermost crosses over the second.
    QTest::newRow("rings crossing") << B::bspRect << B::bstRaised << B::bstNone << 3 << 0
                                    << QStringList{"LLLLD",
                                                   "LLDDD",
                                                   "LDDDD",
                                                   "DDDDD"};
    // Traced with moving points: each ring's top-right and bottom-left corners stay the first colour.
    QTest::newRow("bottom line") << B::bspBottomLine << B::bstLowered << B::bstNone << 2 << 1
                                 << QStringList{"............",
                                                "............",
                                                "............",
                                                "............",
                                                "DDDDDDDDDDDD",
                                                "DDDDDDDDDDDL",
                                                "DDFFFFFFFFLL",
                                                "DDLLLLLLLLLL",
                                                "DLLLLLLLLLLL"};
    QTest::newRow("right line") << B::bspRightLine << B::bstLowered << B::bstNone << 2 << 1
                                << QStringList{".......DDDDD",
                                               ".......DDDDL",
                                               ".......DDFLL",
                                               ".......DDFLL",
                                               ".......DDFLL",
                                               ".......DDFLL",
                                               ".......DDFLL",
                                               ".......DDLLL",
                                               ".......DLLLL"};
    QTest::newRow("top line") << B::bspTopLine << B::bstLowered << B::bstNone << 2 << 1
                              << QStringList{"DDDDDDDDDDDL",
                                             "DDDDDDDDDDLL",
                                             "DDFFFFFFFFLL",
                                             "DLLLLLLLLLLL",
                                             "LLLLLLLLLLLL",
                                             "............",
                                             "............",
                                             "............",
                                             "............"};
    QTest::newRow("left line") << B::bspLeftLine << B::bstLowered << B::bstNone << 2 << 1
                               << QStringList{"DDDDL.......",
                                              "DDDLL.......",
                                              "DDFLL.......",
                                              "DDFLL.......",
                                              "DDFLL.......",
                                              "DDFLL.......",
                                              "DDFLL.......",
                                              "DLLLL.......",
                                              "LLLLL......."};
}

// Small frames worked out pixel by pixel from the ring rules.
void tst_MultiBevelFrame::wholeFrames()
{
    QFETCH(MultiBevelFrame::TBevelShape, shape);
    QFETCH(MultiBevelFrame::TBevelStyle, outer);
    QFETCH(MultiBevelFrame::TBevelStyle, inner);
    QFETCH(int, w);
    QFETCH(int, d);
    QFETCH(QStringList, rows);
    MultiBevelFrame bevel;
    setUpBar(bevel, shape, w, d);
    bevel.resize(int(rows.first().size()), int(rows.size()));
    bevel.setBevelOuter(outer);
    bevel.setBevelInner(inner);
    comparePictures(render(bevel), picture(rows));
}

void tst_MultiBevelFrame::keptPictureMatchesFirstPaint_data()
{
    QTest::addColumn<Frame>("frame");
    using B = MultiBevelFrame;
    const struct
    {
        const char *name;
        QSize size;
        int w, d;
    } frames[] = {{"surround", {529, 385}, 6, 6}, {"bar", {40, 30}, 2, 3}, {"thin", {40, 30}, 1, 0},
                  {"odd band", {37, 23}, 3, 5}, {"crossing", {13, 9}, 5, 2}};
    const struct
    {
        const char *name;
        B::TBevelShape shape;
    } shapes[] = {{"rect", B::bspRect}, {"top", B::bspTopLine}, {"bottom", B::bspBottomLine},
                  {"left", B::bspLeftLine}, {"right", B::bspRightLine}};
    for (const auto &f : frames)
        for (const auto &sh : shapes)
            for (B::TBevelStyle outer : {B::bstLowered, B::bstNone, B::bstRaised})
                for (bool transparent : {false, true}) {
                    const B::TBevelStyle inner = outer == B::bstRaised ? B::bstLowered : B::bstRaised;
                    QTest::addRow("%s %s outer %d%s", f.name, sh.name, int(outer), transparent ? " transparent" : "")
                        << Frame{sh.shape, outer, inner, f.size, f.w, f.d, transparent};
                }
}

// What is painted from the kept picture is what the first, uncached paint showed.
void tst_MultiBevelFrame::keptPictureMatchesFirstPaint()
{
    QFETCH(Frame, frame);
    MultiBevelFrame bevel;
    setUp(bevel, frame);
    const QImage first = render(bevel);
    QCOMPARE(render(bevel), first);
    QCOMPARE(render(bevel), first);
}

void tst_MultiBevelFrame::changeAfterPaintShowsAsDrawnAfresh_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    using B = MultiBevelFrame;
    QTest::newRow("BevelInner") << "BevelInner" << QVariant::fromValue(B::bstNone);
    QTest::newRow("BevelOuter") << "BevelOuter" << QVariant::fromValue(B::bstLowered);
    QTest::newRow("BevelWidth") << "BevelWidth" << QVariant(3);
    QTest::newRow("BorderWidth") << "BorderWidth" << QVariant(1);
    QTest::newRow("Color") << "Color" << QVariant::fromValue(Colors::clYellow);
    QTest::newRow("ColorFixed") << "ColorFixed" << QVariant(true);
    QTest::newRow("ColorHighlight") << "ColorHighlight" << QVariant::fromValue(Colors::clNavy);
    QTest::newRow("ColorShadow") << "ColorShadow" << QVariant::fromValue(Colors::clMaroon);
    QTest::newRow("Shape") << "Shape" << QVariant::fromValue(B::bspLeftLine);
    QTest::newRow("Transparent") << "Transparent" << QVariant(true);
    QTest::newRow("size") << "size" << QVariant(QSize(25, 45));
}

// A setting changed after the frame was painted, and kept, shows at the next paint exactly as a
// frame that never painted before draws it.
void tst_MultiBevelFrame::changeAfterPaintShowsAsDrawnAfresh()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    auto setUpRect = [](MultiBevelFrame &bevel) {
        setUpBar(bevel, MultiBevelFrame::bspRect, 2, 3);
        bevel.setBevelInner(MultiBevelFrame::bstLowered);
    };
    expectChangeAfterPaintDrawnAfresh<MultiBevelFrame>(setUpRect, [](MultiBevelFrame &b) { return render(b); },
                                                        property, value);
}

QTEST_MAIN(tst_MultiBevelFrame)
#include "tst_MultiBevelFrame.moc"
