#include "common/PictureCacheCheck.h"
#include "controls/GradientLabel.h"
#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtTest>

#include "common/PaintProbe.h"

namespace {

const QColor Page(219, 226, 166);

QImage render(GradientLabel &label)
{
    return renderOver(label, Page);
}

// Where the label's caption puts glyph pixels: the same text, font and origin drawn in black.
QImage glyphs(const GradientLabel &label)
{
    QImage img(label.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QFont f = label.font();
    f.setStyleStrategy(QFont::NoAntialias);
    QPainter p(&img);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(1, 1 + p.fontMetrics().ascent(), label.caption());
    return img;
}

bool isGlyph(const QImage &mask, int x, int y)
{
    return mask.rect().contains(x, y) && mask.pixelColor(x, y) == Qt::black;
}

bool nearGlyphDiagonally(const QImage &mask, int x, int y)
{
    return isGlyph(mask, x - 1, y - 1) || isGlyph(mask, x + 1, y - 1) || isGlyph(mask, x - 1, y + 1)
           || isGlyph(mask, x + 1, y + 1);
}

int glyphCount(const QImage &mask)
{
    int n = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            n += isGlyph(mask, x, y);
    return n;
}

// The gradient's colours from left to right, each once however many columns it covers. The label
// is given a caption of full blocks, which ink every column of their advance, and is made exactly
// as wide as the caption: the gradient, built at the label's width, then reaches the caption
// unscaled, and at over 383 columns every one of its 255 bands is at least one column wide and the
// last two, the first of which shows (the caption starts a column in).
QList<QColor> gradientBands(GradientLabel &label)
{
    QFont blocks(QStringLiteral("DejaVu Sans Mono"));
    blocks.setPixelSize(40);
    label.setFont(blocks);
    label.setCaption(QString(17, QChar(0x2588)));
    label.setTxType(GradientLabel::TyGradient);
    const QFontMetrics fm(blocks);
    const int width = fm.horizontalAdvance(label.caption());
    if (width < 384)
        qFatal("the caption is only %d pixels wide", width);
    label.resize(width, fm.height() + 2);
    const QImage img = renderOver(label, Page);
    const int y = 1 + fm.ascent() / 2;
    QList<QColor> bands;
    for (int x = 1; x < width; ++x) {
        const QColor c = img.pixelColor(x, y);
        // Where two blocks meet at a fraction of a pixel, a column can be left bare.
        if (c == Page)
            continue;
        if (bands.isEmpty() || bands.last() != c)
            bands << c;
    }
    return bands;
}

QImage twoColourTexture()
{
    QImage texture(2, 1, QImage::Format_RGB32);
    texture.setPixelColor(0, 0, Qt::red);
    texture.setPixelColor(1, 0, Qt::blue);
    return texture;
}

QImage greenTexture()
{
    QImage texture(3, 3, QImage::Format_RGB32);
    texture.fill(Qt::green);
    return texture;
}

void setUpOutline(GradientLabel &label, const QString &caption)
{
    label.resize(200, 70);
    label.setCaption(caption);
    label.setFont(Fonts::tahoma(40, true));
    label.setFontColor(Colors::clYellow);
    label.setBorderColor(Colors::clBlack);
    label.setTxType(GradientLabel::TyOutline);
}

} // namespace

class tst_GradientLabel : public QObject
{
    Q_OBJECT

private slots:
    void mouseEventsReachTheUser();
    void initTestCase();
    void constructedValues();
    void colorTable_data();
    void colorTable();
    void equalColoursGiveOneColour();
    void shadowDeepRange_data();
    void shadowDeepRange();
    void outlineUsesFourDiagonalCopies();
    void outlineDrawnWhateverBorderSays();
    void shadowOffsetByShadowDeep_data();
    void shadowOffsetByShadowDeep();
    void shadowDeepZeroHidesShadow();
    void gradientFillsGlyphsOnlyWithoutOutline();
    void gradientRunsStartToEndAcrossText();
    void bitmapFillStretchedToText();
    void textureIsCopied();
    void emptyCaptionDrawsNothing_data();
    void emptyCaptionDrawsNothing();
    void repaintRules_data();
    void repaintRules();
    void shadowColourUsedOnceShadowOn();
    void switchingToGradientUsesCurrentColours();
    void gradientSqueezedToCaption();
    void keptPictureMatchesFirstPaint_data();
    void keptPictureMatchesFirstPaint();
    void changeAfterPaintShowsAsDrawnAfresh_data();
    void changeAfterPaintShowsAsDrawnAfresh();
};

void tst_GradientLabel::initTestCase()
{
    Fonts::registerFonts();
}

void tst_GradientLabel::constructedValues()
{
    GradientLabel label;
    QCOMPARE(label.size(), QSize(120, 60));
    QCOMPARE(label.caption(), QString());
    QCOMPARE(label.border(), false);
    QCOMPARE(label.borderColor(), Colors::clNavy);
    QCOMPARE(label.shadow(), false);
    QCOMPARE(label.shadowColor(), Colors::clBtnShadow);
    QVERIFY(label.texture().isNull());
    QCOMPARE(label.starTColor(), Colors::clMaroon);
    QCOMPARE(label.endColor(), Colors::clGreen);
    QCOMPARE(label.txType(), GradientLabel::TyGradient);
    QCOMPARE(label.shadowDeep(), 3);
    QCOMPARE(label.font().pointSize(), 26);
    QVERIFY(label.font().bold());
    QCOMPARE(label.focusPolicy(), Qt::NoFocus);
    QVERIFY(!label.testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!label.autoFillBackground());
    // The gradient is built from the constructed colours: maroon at the left, green at the right.
    const QList<QColor> bands = gradientBands(label);
    QCOMPARE(bands.first(), QColor(128, 0, 0));
    QCOMPARE(bands.last(), QColor(0, 128, 0));
}

void tst_GradientLabel::colorTable_data()
{
    QTest::addColumn<TColor>("start");
    QTest::addColumn<TColor>("end");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("expected");
    // Each grey of the 255 bands differs from the last: every band shows, in order, and the band
    // one step beyond the end (256 wrapping to black) never shows.
    QTest::newRow("black-white 0") << Colors::clBlack << Colors::clWhite << 255 << 0 << QColor(0, 0, 0);
    // 127 * 255 / 254 = 127.5, a half rounded away from zero.
    QTest::newRow("black-white 127") << Colors::clBlack << Colors::clWhite << 255 << 127 << QColor(128, 128, 128);
    QTest::newRow("black-white 254") << Colors::clBlack << Colors::clWhite << 255 << 254 << QColor(255, 255, 255);
    // Falling channels: 255 - 127.5 rounds to 255 - 128.
    QTest::newRow("white-black 127") << Colors::clWhite << Colors::clBlack << 255 << 127 << QColor(127, 127, 127);
    // 128 steps of one, so neighbouring bands share a colour: 129 colours, band 127 the 65th.
    QTest::newRow("maroon-green 127") << Colors::clMaroon << Colors::clGreen << 129 << 64 << QColor(64, 64, 0);
    QTest::newRow("maroon-green 254") << Colors::clMaroon << Colors::clGreen << 129 << 128 << QColor(0, 128, 0);
}

// The gradient's colours in order, as drawn across a caption that takes it unscaled.
void tst_GradientLabel::colorTable()
{
    QFETCH(TColor, start);
    QFETCH(TColor, end);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QColor, expected);
    GradientLabel label;
    label.setStarTColor(start);
    label.setEndColor(end);
    const QList<QColor> bands = gradientBands(label);
    QCOMPARE(bands.size(), count);
    QCOMPARE(bands.at(index), expected);
}

void tst_GradientLabel::equalColoursGiveOneColour()
{
    GradientLabel label;
    label.setStarTColor(Colors::clYellow);
    label.setEndColor(Colors::clYellow);
    QCOMPARE(gradientBands(label), QList<QColor>{QColor(255, 255, 0)});
}

void tst_GradientLabel::shadowDeepRange_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("0 accepted") << 0 << 0;
    QTest::newRow("9 accepted") << 9 << 9;
    QTest::newRow("10 ignored") << 10 << 3;
    QTest::newRow("-1 ignored") << -1 << 3;
}

void tst_GradientLabel::shadowDeepRange()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    GradientLabel label;
    label.setShadowDeep(value);
    QCOMPARE(label.shadowDeep(), expected);
}

void tst_GradientLabel::outlineUsesFourDiagonalCopies()
{
    GradientLabel label;
    setUpOutline(label, QStringLiteral("Vi"));
    label.setBorder(true);
    const QImage img = render(label);
    const QImage mask = glyphs(label);
    QVERIFY(glyphCount(mask) > 50);
    int outlined = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor want = isGlyph(mask, x, y)             ? QColor(Qt::yellow)
                                : nearGlyphDiagonally(mask, x, y) ? QColor(Qt::black)
                                                                  : Page;
            outlined += want == Qt::black;
            if (img.pixelColor(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(outlined > 0);
}

void tst_GradientLabel::outlineDrawnWhateverBorderSays()
{
    GradientLabel label;
    setUpOutline(label, QStringLiteral("Vi"));
    label.setBorder(false);
    const QImage img = render(label);
    const QImage mask = glyphs(label);
    bool sawOutline = false;
    for (int y = 0; y < img.height() && !sawOutline; ++y)
        for (int x = 0; x < img.width() && !sawOutline; ++x)
            sawOutline = !isGlyph(mask, x, y) && nearGlyphDiagonally(mask, x, y) && img.pixelColor(x, y) == Qt::black;
    QVERIFY(sawOutline);
}

void tst_GradientLabel::shadowOffsetByShadowDeep_data()
{
    QTest::addColumn<int>("deep");
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
    QTest::newRow("9") << 9;
}

void tst_GradientLabel::shadowOffsetByShadowDeep()
{
    QFETCH(int, deep);
    GradientLabel label;
    setUpOutline(label, QStringLiteral("Vi"));
    label.setShadow(true);
    label.setShadowColor(Colors::clNavy);
    label.setShadowDeep(deep);
    const QImage img = render(label);
    const QImage mask = glyphs(label);
    int shadowPixels = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            QColor want = Page;
            if (isGlyph(mask, x, y))
                want = Qt::yellow;
            else if (nearGlyphDiagonally(mask, x, y))
                want = Qt::black;
            else if (isGlyph(mask, x - deep, y - deep))
                want = Colors::toQColor(Colors::clNavy);
            shadowPixels += want == Colors::toQColor(Colors::clNavy);
            if (img.pixelColor(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(shadowPixels > 0);
}

void tst_GradientLabel::shadowDeepZeroHidesShadow()
{
    GradientLabel plain;
    setUpOutline(plain, QStringLiteral("Vi"));
    GradientLabel shadowed;
    setUpOutline(shadowed, QStringLiteral("Vi"));
    shadowed.setShadow(true);
    shadowed.setShadowColor(Colors::clNavy);
    shadowed.setShadowDeep(0);
    QCOMPARE(render(shadowed), render(plain));
}

void tst_GradientLabel::gradientFillsGlyphsOnlyWithoutOutline()
{
    GradientLabel label;
    label.setStarTColor(Colors::clMaroon);
    label.setEndColor(Colors::clMaroon);
    setUpOutline(label, QStringLiteral("Vi"));
    label.setTxType(GradientLabel::TyGradient);
    label.setBorder(true);
    const QImage img = render(label);
    const QImage mask = glyphs(label);
    // Each pixel is fill or background, never a blend, and Border draws nothing in this look.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            QCOMPARE(img.pixelColor(x, y), isGlyph(mask, x, y) ? QColor(128, 0, 0) : Page);
}

void tst_GradientLabel::gradientRunsStartToEndAcrossText()
{
    GradientLabel label;
    label.setStarTColor(Colors::clBlack);
    label.setEndColor(Colors::clWhite);
    setUpOutline(label, QStringLiteral("IIII"));
    label.setTxType(GradientLabel::TyGradient);
    // Much wider than the text: the gradient is still squeezed to the text's width.
    label.resize(600, 70);
    const QImage img = render(label);
    const QImage mask = glyphs(label);
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (isGlyph(mask, x, y)) {
                if (first < 0)
                    first = x;
                last = x;
            }
    QVERIFY(first >= 0);
    const int textWidth = QFontMetrics(label.font()).horizontalAdvance(label.caption());
    QVERIFY(last < textWidth + 1);
    auto greyAt = [&](int x) {
        for (int y = 0; y < img.height(); ++y)
            if (isGlyph(mask, x, y))
                return img.pixelColor(x, y).red();
        return -1;
    };
    QVERIFY(greyAt(first) < 64);
    QVERIFY(greyAt(last) > 191);
}

void tst_GradientLabel::bitmapFillStretchedToText()
{
    GradientLabel label;
    setUpOutline(label, QStringLiteral("IIII"));
    QImage texture(2, 1, QImage::Format_RGB32);
    texture.setPixelColor(0, 0, Qt::red);
    texture.setPixelColor(1, 0, Qt::blue);
    label.setTexture(texture);
    label.setTxType(GradientLabel::TyBitmap);
    const QImage img = render(label);
    const QImage mask = glyphs(label);
    const int textWidth = QFontMetrics(label.font()).horizontalAdvance(label.caption());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (!isGlyph(mask, x, y))
                continue;
            // Left half of the text's extent red, right half blue.
            const QColor want = (x - 1) < textWidth / 2 ? QColor(Qt::red) : QColor(Qt::blue);
            QCOMPARE(img.pixelColor(x, y), want);
        }
}

void tst_GradientLabel::textureIsCopied()
{
    GradientLabel label;
    QImage texture(2, 2, QImage::Format_RGB32);
    texture.fill(Qt::red);
    label.setTexture(texture);
    texture.fill(Qt::blue);
    QCOMPARE(label.texture().pixelColor(0, 0), QColor(Qt::red));
}

void tst_GradientLabel::emptyCaptionDrawsNothing_data()
{
    QTest::addColumn<GradientLabel::TTextureType>("type");
    QTest::newRow("bitmap") << GradientLabel::TyBitmap;
    QTest::newRow("gradient") << GradientLabel::TyGradient;
    QTest::newRow("outline") << GradientLabel::TyOutline;
}

void tst_GradientLabel::emptyCaptionDrawsNothing()
{
    QFETCH(GradientLabel::TTextureType, type);
    GradientLabel label;
    setUpOutline(label, QString());
    label.setTxType(type);
    label.setBorder(true);
    label.setShadow(true);
    QImage blank(label.size(), QImage::Format_RGB32);
    blank.fill(Page);
    QCOMPARE(render(label), blank);
}

void tst_GradientLabel::repaintRules_data()
{
    QTest::addColumn<GradientLabel::TTextureType>("type");
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("repaints");
    using T = GradientLabel;
    QTest::newRow("BorderColor, gradient") << T::TyGradient << false << "BorderColor" << QVariant::fromValue(Colors::clBlack) << false;
    QTest::newRow("BorderColor, outline") << T::TyOutline << false << "BorderColor" << QVariant::fromValue(Colors::clBlack) << true;
    QTest::newRow("BorderColor unchanged") << T::TyOutline << false << "BorderColor" << QVariant::fromValue(Colors::clNavy) << false;
    QTest::newRow("ShadowColor, shadow off") << T::TyOutline << false << "ShadowColor" << QVariant::fromValue(Colors::clBlack) << false;
    QTest::newRow("ShadowColor, shadow on") << T::TyOutline << true << "ShadowColor" << QVariant::fromValue(Colors::clBlack) << true;
    QTest::newRow("ShadowDeep, shadow off") << T::TyOutline << false << "ShadowDeep" << QVariant(5) << false;
    QTest::newRow("ShadowDeep, shadow on") << T::TyOutline << true << "ShadowDeep" << QVariant(5) << true;
    QTest::newRow("ShadowDeep out of range") << T::TyOutline << true << "ShadowDeep" << QVariant(10) << false;
    QTest::newRow("StarTColor, outline") << T::TyOutline << false << "StarTColor" << QVariant::fromValue(Colors::clBlack) << false;
    QTest::newRow("StarTColor, gradient") << T::TyGradient << false << "StarTColor" << QVariant::fromValue(Colors::clBlack) << true;
    QTest::newRow("EndColor, outline") << T::TyOutline << false << "EndColor" << QVariant::fromValue(Colors::clBlack) << false;
    QTest::newRow("Border") << T::TyOutline << false << "Border" << QVariant(true) << true;
    QTest::newRow("Caption") << T::TyOutline << false << "Caption" << QVariant(QStringLiteral("x")) << true;
    QTest::newRow("Texture, same picture") << T::TyOutline << false << "Texture" << QVariant(QImage()) << true;
}

void tst_GradientLabel::repaintRules()
{
    QFETCH(GradientLabel::TTextureType, type);
    QFETCH(bool, shadow);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(bool, repaints);
    QWidget host;
    host.resize(200, 100);
    auto *label = new GradientLabel(&host);
    label->setCaption(QStringLiteral("Vi"));
    label->setTxType(type);
    label->setShadow(shadow);
    PaintCounter counter;
    label->installEventFilter(&counter);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCoreApplication::processEvents();
    counter.count = 0;
    QVERIFY(label->setProperty(property.toLatin1(), value));
    QCoreApplication::processEvents();
    QCOMPARE(counter.count > 0, repaints);
}

void tst_GradientLabel::shadowColourUsedOnceShadowOn()
{
    GradientLabel label;
    setUpOutline(label, QStringLiteral("Vi"));
    label.setShadowDeep(4);
    label.setShadowColor(Colors::clNavy);
    label.setShadow(true);
    const QImage img = render(label);
    const QImage mask = glyphs(label);
    bool sawShadow = false;
    for (int y = 0; y < img.height() && !sawShadow; ++y)
        for (int x = 0; x < img.width() && !sawShadow; ++x)
            sawShadow = isGlyph(mask, x - 4, y - 4) && img.pixelColor(x, y) == Colors::toQColor(Colors::clNavy);
    QVERIFY(sawShadow);
}

void tst_GradientLabel::switchingToGradientUsesCurrentColours()
{
    // Colours set while another look is in force are only stored; the gradient still shows them.
    GradientLabel label;
    label.setTxType(GradientLabel::TyOutline);
    label.setStarTColor(Colors::clYellow);
    label.setEndColor(Colors::clYellow);
    label.setTxType(GradientLabel::TyGradient);
    QCOMPARE(gradientBands(label), QList<QColor>{QColor(255, 255, 0)});
}

// The gradient is made at the label's width and squeezed to the caption's: in a label three times
// as wide as its caption of full blocks, the caption still runs from black to white, in greys that
// never darken rightwards.
void tst_GradientLabel::gradientSqueezedToCaption()
{
    GradientLabel label;
    label.resize(300, 70);
    QFont blocks(QStringLiteral("DejaVu Sans Mono"));
    blocks.setPixelSize(40);
    label.setFont(blocks);
    label.setCaption(QString(4, QChar(0x2588)));
    label.setStarTColor(Colors::clBlack);
    label.setEndColor(Colors::clWhite);
    const QImage img = render(label);
    const QFontMetrics fm(blocks);
    const int textWidth = fm.horizontalAdvance(label.caption());
    QVERIFY(textWidth > 60 && textWidth < 120);
    const int y = 1 + fm.ascent() / 2;
    QCOMPARE(img.pixelColor(0, y), Page);
    QCOMPARE(img.pixelColor(textWidth + 1, y), Page);
    // Each caption column shows the band under the middle of its stretch of about three label
    // columns: the first within the first three bands, the last within the last three.
    QVERIFY(img.pixelColor(1, y).red() <= 3);
    QVERIFY(img.pixelColor(textWidth, y).red() >= 252);
    int last = 0;
    for (int x = 1; x <= textWidth; ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c == Page)
            continue; // a bare column where two blocks meet
        QCOMPARE(c.green(), c.red());
        QCOMPARE(c.blue(), c.red());
        QVERIFY2(c.red() >= last, qPrintable(QStringLiteral("column %1").arg(x)));
        last = c.red();
    }
}

void tst_GradientLabel::keptPictureMatchesFirstPaint_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<GradientLabel::TTextureType>("type");
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("shadowDeep"); // -1: no shadow
    using T = GradientLabel;
    Fonts::registerFonts();
    // The main window's five captions, then the other looks, clipping and an empty caption.
    QTest::newRow("title") << "Vivelta" << Fonts::tahoma(67, true, true) << QSize(361, 89) << T::TyOutline << true << 2;
    QTest::newRow("week score") << "000000" << Fonts::tahoma(53, true) << QSize(233, 89) << T::TyOutline << true << 3;
    QTest::newRow("running total") << "000000" << Fonts::tahoma(35, true) << QSize(167, 52) << T::TyOutline << true << 3;
    QTest::newRow("Running") << "Running" << Fonts::tahoma(35, true) << QSize(161, 52) << T::TyOutline << true << 3;
    QTest::newRow("  Total") << "  Total" << Fonts::tahoma(35, true) << QSize(161, 52) << T::TyOutline << true << 3;
    QTest::newRow("gradient, shadow") << "Gradient" << Fonts::arial(26, true) << QSize(200, 60) << T::TyGradient << true << 4;
    QTest::newRow("gradient, wide label") << "IIII" << Fonts::tahoma(40, true) << QSize(600, 70) << T::TyGradient << false << -1;
    QTest::newRow("texture, outlined") << "IIII" << Fonts::tahoma(40, true) << QSize(200, 70) << T::TyBitmap << true << 1;
    QTest::newRow("texture, no outline") << "Vi" << Fonts::tahoma(40, true) << QSize(200, 70) << T::TyBitmap << false << -1;
    QTest::newRow("clipped") << "A long caption" << Fonts::tahoma(40, true) << QSize(61, 23) << T::TyOutline << true << 9;
    QTest::newRow("empty") << "" << Fonts::tahoma(40, true) << QSize(100, 50) << T::TyOutline << true << 3;
}

// What is painted from the kept picture is what the first, uncached paint showed.
void tst_GradientLabel::keptPictureMatchesFirstPaint()
{
    QFETCH(QString, caption);
    QFETCH(QFont, font);
    QFETCH(QSize, size);
    QFETCH(GradientLabel::TTextureType, type);
    QFETCH(bool, border);
    QFETCH(int, shadowDeep);
    GradientLabel label;
    label.resize(size);
    label.setFont(font);
    label.setFontColor(Colors::clYellow);
    label.setBorder(border);
    label.setBorderColor(Colors::clBlack);
    label.setShadow(shadowDeep >= 0);
    label.setShadowColor(Colors::clNavy);
    label.setShadowDeep(qMax(shadowDeep, 0));
    label.setStarTColor(Colors::clBlack);
    label.setEndColor(Colors::clWhite);
    label.setTexture(twoColourTexture());
    label.setTxType(type);
    label.setCaption(caption);
    const QImage first = render(label);
    QCOMPARE(render(label), first);
    QCOMPARE(render(label), first);
}

void tst_GradientLabel::changeAfterPaintShowsAsDrawnAfresh_data()
{
    QTest::addColumn<GradientLabel::TTextureType>("type");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    using T = GradientLabel;
    QTest::newRow("Caption") << T::TyOutline << "Caption" << QVariant(QStringLiteral("Other"));
    QTest::newRow("FontColor") << T::TyOutline << "FontColor" << QVariant::fromValue(Colors::clFuchsia);
    QTest::newRow("Border, texture") << T::TyBitmap << "Border" << QVariant(false);
    QTest::newRow("BorderColor") << T::TyOutline << "BorderColor" << QVariant::fromValue(Colors::clMaroon);
    QTest::newRow("Shadow") << T::TyOutline << "Shadow" << QVariant(false);
    QTest::newRow("ShadowColor") << T::TyOutline << "ShadowColor" << QVariant::fromValue(Colors::clGreen);
    QTest::newRow("ShadowDeep") << T::TyOutline << "ShadowDeep" << QVariant(7);
    QTest::newRow("Texture") << T::TyBitmap << "Texture" << QVariant(greenTexture());
    QTest::newRow("StarTColor") << T::TyGradient << "StarTColor" << QVariant::fromValue(Colors::clYellow);
    QTest::newRow("EndColor") << T::TyGradient << "EndColor" << QVariant::fromValue(Colors::clNavy);
    QTest::newRow("TxType") << T::TyOutline << "TxType" << QVariant::fromValue(T::TyGradient);
    QTest::newRow("font") << T::TyOutline << "font" << QVariant(Fonts::tahoma(30, true));
    QTest::newRow("size") << T::TyOutline << "size" << QVariant(QSize(50, 40));
}

// A setting changed after the label was painted, and kept, shows at the next paint exactly as a
// label that never painted before draws it.
void tst_GradientLabel::changeAfterPaintShowsAsDrawnAfresh()
{
    QFETCH(GradientLabel::TTextureType, type);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    auto setUp = [type](GradientLabel &label) {
        setUpOutline(label, QStringLiteral("Vivelta"));
        label.setBorder(true);
        label.setShadow(true);
        label.setShadowColor(Colors::clNavy);
        label.setTexture(twoColourTexture());
        label.setTxType(type);
    };
    expectChangeAfterPaintDrawnAfresh<GradientLabel>(setUp, [](GradientLabel &l) { return render(l); }, property,
                                                      value);
}

void tst_GradientLabel::mouseEventsReachTheUser()
{
    QWidget window;
    auto *label = new GradientLabel(&window);
    label->setGeometry(10, 10, 120, 60);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.childAt(QPoint(50, 40)), label);
    QSignalSpy clicks(label, &GradientLabel::clicked);
    QSignalSpy doubles(label, &GradientLabel::doubleClicked);
    QSignalSpy downs(label, &GradientLabel::mouseDown);
    QSignalSpy ups(label, &GradientLabel::mouseUp);
    QSignalSpy moves(label, &GradientLabel::mouseMove);

    QTest::mouseClick(label, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 8));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(downs.size(), 1);
    QCOMPARE(downs.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(downs.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    QCOMPARE(downs.at(0).at(2).toPoint(), QPoint(7, 8));
    QCOMPARE(ups.size(), 1);

    // A right click is a press and a release, no click.
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(7, 8));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(ups.size(), 2);

    // A double-click: one click for the first press, the double-click for the second.
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(doubles.size(), 1);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(clicks.size(), 1);

    QTest::mouseMove(label, QPoint(30, 30));
    QTRY_VERIFY(!moves.isEmpty());
    QCOMPARE(moves.last().at(1).toPoint(), QPoint(30, 30));
}

QTEST_MAIN(tst_GradientLabel)
#include "tst_GradientLabel.moc"
