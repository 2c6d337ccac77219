#include "platform/PictureBox.h"

#include <QPainter>
#include <QTest>

#include "common/PaintProbe.h"

namespace {

const QColor Behind(219, 226, 166);
const QPoint Place(13, 7);

// A picture whose every pixel differs from its neighbours, so any change in the scaling shows.
QImage pattern(QSize size, bool translucent)
{
    QImage img(size, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgba((x * 7) & 0xFF, (y * 13) & 0xFF, (x ^ y) & 0xFF, translucent ? (x * y) & 0xFF : 0xFF));
    return img;
}

// Four solid quarters: top-left, top-right, bottom-left, bottom-right. Smooth scaling blends only
// near the lines between them, so well inside each quarter the colour is exact.
QImage quarters(QSize size, const QColor &tl, const QColor &tr, const QColor &bl, const QColor &br)
{
    QImage img(size, QImage::Format_ARGB32);
    const int w = size.width() / 2, h = size.height() / 2;
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(0, 0, w, h, tl);
    p.fillRect(w, 0, size.width() - w, h, tr);
    p.fillRect(0, h, w, size.height() - h, bl);
    p.fillRect(w, h, size.width() - w, size.height() - h, br);
    return img;
}

// The box placed off the parent's origin, as on the page, and the parent drawn with it.
struct Placed
{
    QWidget host;
    PictureBox *box = new PictureBox(&host);

    Placed(QSize boxSize, const QImage &picture)
    {
        host.resize(300, 170);
        box->setGeometry(QRect(Place, boxSize));
        box->setPicture(picture);
    }
    QImage render() { return renderOver(host, Behind); }
};

} // namespace

class tst_PictureBox : public QObject
{
    Q_OBJECT

private slots:
    void stretchedToFillTheBox_data();
    void stretchedToFillTheBox();
    void transparentPartsShowTheParent();
    void keptPictureMatchesFirstPaint_data();
    void keptPictureMatchesFirstPaint();
    void newPictureOrSizeShowsAsDrawnAfresh();
    void withoutPictureParentShowsThrough();
};

void tst_PictureBox::stretchedToFillTheBox_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    // Neither keeps its proportions: 4:3 and 15:14 pictures in a box of about 5:3.
    QTest::newRow("enlarged") << QSize(40, 30) << QSize(217, 129);
    QTest::newRow("reduced, as Image2") << QSize(300, 280) << QSize(217, 129);
}

// The picture's corners land on the box's corners and its middle on the box's middle.
void tst_PictureBox::stretchedToFillTheBox()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), white(255, 255, 255);
    Placed placed(box, quarters(picture, red, green, blue, white));
    const QImage img = placed.render();
    // The box spans x 13 to 229 and y 7 to 135; its middle is at 121, 71.
    QCOMPARE(img.pixelColor(13, 7), red);
    QCOMPARE(img.pixelColor(229, 7), green);
    QCOMPARE(img.pixelColor(13, 135), blue);
    QCOMPARE(img.pixelColor(229, 135), white);
    QCOMPARE(img.pixelColor(111, 61), red);
    QCOMPARE(img.pixelColor(131, 61), green);
    QCOMPARE(img.pixelColor(111, 81), blue);
    QCOMPARE(img.pixelColor(131, 81), white);
    // Nothing beyond the box.
    QCOMPARE(img.pixelColor(12, 7), Behind);
    QCOMPARE(img.pixelColor(13, 6), Behind);
    QCOMPARE(img.pixelColor(230, 135), Behind);
    QCOMPARE(img.pixelColor(229, 136), Behind);
}

void tst_PictureBox::transparentPartsShowTheParent()
{
    const QColor clear(0, 0, 0, 0), red(255, 0, 0);
    Placed placed(QSize(100, 60), quarters(QSize(20, 20), clear, red, red, clear));
    const QImage img = placed.render();
    QCOMPARE(img.pixelColor(15, 9), Behind);
    QCOMPARE(img.pixelColor(110, 9), red);
    QCOMPARE(img.pixelColor(15, 64), red);
    QCOMPARE(img.pixelColor(110, 64), Behind);
}

void tst_PictureBox::keptPictureMatchesFirstPaint_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("translucent");
    QTest::newRow("squeezed, as Image2") << QSize(300, 280) << QSize(217, 129) << false;
    QTest::newRow("wide, as Image1") << QSize(546, 258) << QSize(273, 129) << false;
    QTest::newRow("stretched") << QSize(40, 30) << QSize(273, 129) << false;
    QTest::newRow("same size") << QSize(61, 43) << QSize(61, 43) << false;
    QTest::newRow("one pixel") << QSize(1, 1) << QSize(20, 9) << false;
    QTest::newRow("translucent") << QSize(90, 70) << QSize(123, 55) << true;
    QTest::newRow("tall, upscaled") << QSize(17, 40) << QSize(90, 150) << false;
    QTest::newRow("tall, downscaled") << QSize(200, 700) << QSize(70, 150) << true;
}

// What is painted from the kept picture is what the first, uncached paint showed.
void tst_PictureBox::keptPictureMatchesFirstPaint()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(bool, translucent);
    Placed placed(box, pattern(picture, translucent));
    const QImage first = placed.render();
    QCOMPARE(placed.render(), first);
    QCOMPARE(placed.render(), first);
}

// A new picture or size after the box was painted, and kept, shows exactly as a box that never
// painted before draws it.
void tst_PictureBox::newPictureOrSizeShowsAsDrawnAfresh()
{
    Placed placed(QSize(217, 129), pattern(QSize(300, 280), false));
    const QImage first = placed.render();
    QCOMPARE(placed.render(), first);
    placed.box->setPicture(pattern(QSize(120, 90), false));
    const QImage second = Placed(QSize(217, 129), pattern(QSize(120, 90), false)).render();
    QVERIFY(second != first);
    QCOMPARE(placed.render(), second);
    QCOMPARE(placed.render(), second);
    placed.box->resize(150, 100);
    const QImage third = Placed(QSize(150, 100), pattern(QSize(120, 90), false)).render();
    QCOMPARE(placed.render(), third);
    QCOMPARE(placed.render(), third);
}

void tst_PictureBox::withoutPictureParentShowsThrough()
{
    QWidget host;
    host.resize(100, 60);
    auto *box = new PictureBox(&host);
    box->setGeometry(QRect(Place, QSize(50, 30)));
    QImage blank(host.size(), QImage::Format_RGB32);
    blank.fill(Behind);
    QCOMPARE(renderOver(host, Behind), blank);
}

QTEST_MAIN(tst_PictureBox)
#include "tst_PictureBox.moc"
