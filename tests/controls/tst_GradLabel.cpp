#include "controls/Gradlabl.h"
#include "platform/Fonts.h"

#include <QPainter>
#include <QtTest>

#include "common/PaintProbe.h"

namespace {

const QColor Page(219, 226, 166);

QImage render(TGradLabel &label)
{
    return renderOver(label, Page);
}

// Where the label's caption puts glyph pixels: the same text, font and origin drawn in black.
QImage glyphs(const TGradLabel &label)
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

// a * b / c rounded to the nearest integer, halves away from zero, as the gradient's bands are placed.
int mulDiv(qint64 a, qint64 b, qint64 c)
{
    const qint64 product = a * b;
    const qint64 magnitude = (qAbs(product) + qAbs(c / 2)) / qAbs(c);
    return int((product < 0) != (c < 0) ? -magnitude : magnitude);
}

// The label's gradient bands over its whole size, each band in its colour from the table.
QImage gradientBands(const TGradLabel &label)
{
    QImage bands(label.size(), QImage::Format_RGB32);
    QPainter p(&bands);
    for (int i = 0; i <= label.colorCount(); ++i) {
        const int left = mulDiv(i, label.width(), label.colorCount());
        const int right = mulDiv(i + 1, label.width(), label.colorCount());
        p.fillRect(left, 0, right - left, label.height(), Colors::toQColor(label.colorTableEntry(i)));
    }
    return bands;
}

// The label drawn the straightforward way, every routine straight onto the page at each paint:
// what the label showed before it kept its picture, and must still show pixel for pixel.
QImage directDrawing(const TGradLabel &label)
{
    QImage img(label.size(), QImage::Format_RGB32);
    img.fill(Page);
    QPainter p(&img);
    QFont f = label.font();
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(Colors::toQColor(label.fontColor()));
    if (label.shadow())
        ShadowText(p, 1, 1, label.shadowDeep(), label.shadowDeep(), Colors::toQColor(label.shadowColor()),
                   label.caption());
    switch (label.txType()) {
    case TGradLabel::TyBitmap:
        if (label.border())
            OutlineText(p, 1, 1, Colors::toQColor(label.borderColor()), label.caption());
        FillText(p, 1, 1, label.texture(), label.caption());
        break;
    case TGradLabel::TyGradient:
        FillText(p, 1, 1, gradientBands(label), label.caption());
        break;
    case TGradLabel::TyOutline:
        OutlineText(p, 1, 1, Colors::toQColor(label.borderColor()), label.caption());
        break;
    }
    return img;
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

void setUpOutline(TGradLabel &label, const QString &caption)
{
    label.resize(200, 70);
    label.setCaption(caption);
    label.setFont(Fonts::tahoma(40, true));
    label.setFontColor(Colors::clYellow);
    label.setBorderColor(Colors::clBlack);
    label.setTxType(TGradLabel::TyOutline);
}

} // namespace

class tst_GradLabel : public QObject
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
    void keptPictureMatchesDirectDrawing_data();
    void keptPictureMatchesDirectDrawing();
    void changeAfterPaintShowsAsDrawnAfresh_data();
    void changeAfterPaintShowsAsDrawnAfresh();
};

void tst_GradLabel::initTestCase()
{
    Fonts::registerFonts();
}

void tst_GradLabel::constructedValues()
{
    TGradLabel label;
    QCOMPARE(label.size(), QSize(120, 60));
    QCOMPARE(label.caption(), QString());
    QCOMPARE(label.border(), false);
    QCOMPARE(label.borderColor(), Colors::clNavy);
    QCOMPARE(label.shadow(), false);
    QCOMPARE(label.shadowColor(), Colors::clBtnShadow);
    QVERIFY(label.texture().isNull());
    QCOMPARE(label.starTColor(), Colors::clMaroon);
    QCOMPARE(label.endColor(), Colors::clGreen);
    QCOMPARE(label.txType(), TGradLabel::TyGradient);
    QCOMPARE(label.shadowDeep(), 3);
    QCOMPARE(label.colorCount(), 255);
    QCOMPARE(label.font().pointSize(), 26);
    QVERIFY(label.font().bold());
    QCOMPARE(label.focusPolicy(), Qt::NoFocus);
    QVERIFY(!label.testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!label.autoFillBackground());
    // The table is built from the constructed colours: maroon at 0, green at 254.
    QCOMPARE(label.colorTableEntry(0), Colors::clMaroon);
    QCOMPARE(label.colorTableEntry(254), Colors::clGreen);
}

void tst_GradLabel::colorTable_data()
{
    QTest::addColumn<TColor>("start");
    QTest::addColumn<TColor>("end");
    QTest::addColumn<int>("index");
    QTest::addColumn<TColor>("expected");
    QTest::newRow("black-white 0") << Colors::clBlack << Colors::clWhite << 0 << Colors::rgb(0, 0, 0);
    // 127 * 255 / 254 = 127.5, a half rounded away from zero.
    QTest::newRow("black-white 127") << Colors::clBlack << Colors::clWhite << 127 << Colors::rgb(128, 128, 128);
    QTest::newRow("black-white 254") << Colors::clBlack << Colors::clWhite << 254 << Colors::rgb(255, 255, 255);
    // One step beyond the end: 256 wraps to 0; never visible.
    QTest::newRow("black-white 255") << Colors::clBlack << Colors::clWhite << 255 << Colors::rgb(0, 0, 0);
    // Falling channels: 255 - 127.5 rounds to 255 - 128.
    QTest::newRow("white-black 127") << Colors::clWhite << Colors::clBlack << 127 << Colors::rgb(127, 127, 127);
    QTest::newRow("maroon-green 127") << Colors::clMaroon << Colors::clGreen << 127 << Colors::rgb(64, 64, 0);
}

void tst_GradLabel::colorTable()
{
    QFETCH(TColor, start);
    QFETCH(TColor, end);
    QFETCH(int, index);
    QFETCH(TColor, expected);
    TGradLabel label;
    label.setStarTColor(start);
    label.setEndColor(end);
    QCOMPARE(label.colorTableEntry(index), expected);
}

void tst_GradLabel::equalColoursGiveOneColour()
{
    TGradLabel label;
    label.setStarTColor(Colors::clYellow);
    label.setEndColor(Colors::clYellow);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(label.colorTableEntry(i), Colors::clYellow);
}

void tst_GradLabel::shadowDeepRange_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("0 accepted") << 0 << 0;
    QTest::newRow("9 accepted") << 9 << 9;
    QTest::newRow("10 ignored") << 10 << 3;
    QTest::newRow("-1 ignored") << -1 << 3;
}

void tst_GradLabel::shadowDeepRange()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    TGradLabel label;
    label.setShadowDeep(value);
    QCOMPARE(label.shadowDeep(), expected);
}

void tst_GradLabel::outlineUsesFourDiagonalCopies()
{
    TGradLabel label;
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

void tst_GradLabel::outlineDrawnWhateverBorderSays()
{
    TGradLabel label;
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

void tst_GradLabel::shadowOffsetByShadowDeep_data()
{
    QTest::addColumn<int>("deep");
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
    QTest::newRow("9") << 9;
}

void tst_GradLabel::shadowOffsetByShadowDeep()
{
    QFETCH(int, deep);
    TGradLabel label;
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

void tst_GradLabel::shadowDeepZeroHidesShadow()
{
    TGradLabel plain;
    setUpOutline(plain, QStringLiteral("Vi"));
    TGradLabel shadowed;
    setUpOutline(shadowed, QStringLiteral("Vi"));
    shadowed.setShadow(true);
    shadowed.setShadowColor(Colors::clNavy);
    shadowed.setShadowDeep(0);
    QCOMPARE(render(shadowed), render(plain));
}

void tst_GradLabel::gradientFillsGlyphsOnlyWithoutOutline()
{
    TGradLabel label;
    label.setStarTColor(Colors::clMaroon);
    label.setEndColor(Colors::clMaroon);
    setUpOutline(label, QStringLiteral("Vi"));
    label.setTxType(TGradLabel::TyGradient);
    label.setBorder(true);
    const QImage img = render(label);
    const QImage mask = glyphs(label);
    // Each pixel is fill or background, never a blend, and Border draws nothing in this look.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            QCOMPARE(img.pixelColor(x, y), isGlyph(mask, x, y) ? QColor(128, 0, 0) : Page);
}

void tst_GradLabel::gradientRunsStartToEndAcrossText()
{
    TGradLabel label;
    label.setStarTColor(Colors::clBlack);
    label.setEndColor(Colors::clWhite);
    setUpOutline(label, QStringLiteral("IIII"));
    label.setTxType(TGradLabel::TyGradient);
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

void tst_GradLabel::bitmapFillStretchedToText()
{
    TGradLabel label;
    setUpOutline(label, QStringLiteral("IIII"));
    QImage texture(2, 1, QImage::Format_RGB32);
    texture.setPixelColor(0, 0, Qt::red);
    texture.setPixelColor(1, 0, Qt::blue);
    label.setTexture(texture);
    label.setTxType(TGradLabel::TyBitmap);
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

void tst_GradLabel::textureIsCopied()
{
    TGradLabel label;
    QImage texture(2, 2, QImage::Format_RGB32);
    texture.fill(Qt::red);
    label.setTexture(texture);
    texture.fill(Qt::blue);
    QCOMPARE(label.texture().pixelColor(0, 0), QColor(Qt::red));
}

void tst_GradLabel::emptyCaptionDrawsNothing_data()
{
    QTest::addColumn<TGradLabel::TTextureType>("type");
    QTest::newRow("bitmap") << TGradLabel::TyBitmap;
    QTest::newRow("gradient") << TGradLabel::TyGradient;
    QTest::newRow("outline") << TGradLabel::TyOutline;
}

void tst_GradLabel::emptyCaptionDrawsNothing()
{
    QFETCH(TGradLabel::TTextureType, type);
    TGradLabel label;
    setUpOutline(label, QString());
    label.setTxType(type);
    label.setBorder(true);
    label.setShadow(true);
    QImage blank(label.size(), QImage::Format_RGB32);
    blank.fill(Page);
    QCOMPARE(render(label), blank);
}

void tst_GradLabel::repaintRules_data()
{
    QTest::addColumn<TGradLabel::TTextureType>("type");
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("repaints");
    using T = TGradLabel;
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

void tst_GradLabel::repaintRules()
{
    QFETCH(TGradLabel::TTextureType, type);
    QFETCH(bool, shadow);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(bool, repaints);
    QWidget host;
    host.resize(200, 100);
    auto *label = new TGradLabel(&host);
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

void tst_GradLabel::shadowColourUsedOnceShadowOn()
{
    TGradLabel label;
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

void tst_GradLabel::switchingToGradientUsesCurrentColours()
{
    // Colours set while another look is in force are only stored; the gradient still shows them.
    TGradLabel label;
    label.setTxType(TGradLabel::TyOutline);
    label.setStarTColor(Colors::clYellow);
    label.setEndColor(Colors::clYellow);
    QCOMPARE(label.colorTableEntry(0), Colors::clMaroon);
    label.setTxType(TGradLabel::TyGradient);
    QCOMPARE(label.colorTableEntry(0), Colors::clYellow);
    QCOMPARE(label.colorTableEntry(254), Colors::clYellow);
}

void tst_GradLabel::keptPictureMatchesDirectDrawing_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<TGradLabel::TTextureType>("type");
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("shadowDeep"); // -1: no shadow
    using T = TGradLabel;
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

void tst_GradLabel::keptPictureMatchesDirectDrawing()
{
    QFETCH(QString, caption);
    QFETCH(QFont, font);
    QFETCH(QSize, size);
    QFETCH(TGradLabel::TTextureType, type);
    QFETCH(bool, border);
    QFETCH(int, shadowDeep);
    TGradLabel label;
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
    const QImage want = directDrawing(label);
    QCOMPARE(render(label), want);
    // Drawn again from what was kept.
    QCOMPARE(render(label), want);
}

void tst_GradLabel::changeAfterPaintShowsAsDrawnAfresh_data()
{
    QTest::addColumn<TGradLabel::TTextureType>("type");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    using T = TGradLabel;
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

// A setting changed after the label was painted shows at the next paint, exactly as drawn afresh.
void tst_GradLabel::changeAfterPaintShowsAsDrawnAfresh()
{
    QFETCH(TGradLabel::TTextureType, type);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    TGradLabel label;
    setUpOutline(label, QStringLiteral("Vivelta"));
    label.setBorder(true);
    label.setShadow(true);
    label.setShadowColor(Colors::clNavy);
    label.setTexture(twoColourTexture());
    label.setTxType(type);
    const QImage before = render(label);
    QCOMPARE(before, directDrawing(label));
    QVERIFY(label.setProperty(property.toLatin1(), value));
    const QImage after = render(label);
    QVERIFY(after != before);
    QCOMPARE(after, directDrawing(label));
    // Painted again, from the picture kept of it.
    QCOMPARE(render(label), after);
}

void tst_GradLabel::mouseEventsReachTheUser()
{
    QWidget window;
    auto *label = new TGradLabel(&window);
    label->setGeometry(10, 10, 120, 60);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.childAt(QPoint(50, 40)), label);
    QSignalSpy clicks(label, &TGradLabel::clicked);
    QSignalSpy doubles(label, &TGradLabel::doubleClicked);
    QSignalSpy downs(label, &TGradLabel::mouseDown);
    QSignalSpy ups(label, &TGradLabel::mouseUp);
    QSignalSpy moves(label, &TGradLabel::mouseMove);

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

QTEST_MAIN(tst_GradLabel)
#include "tst_GradLabel.moc"
