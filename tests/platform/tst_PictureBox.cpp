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

// The picture stretched the straightforward way, smooth-scaled straight onto the page at each
// paint: what the control showed before it kept the scaled picture, pixel for pixel.
QImage directDrawing(QSize host, QRect place, const QImage &picture)
{
    QImage img(host, QImage::Format_RGB32);
    img.fill(Behind);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(place, picture);
    return img;
}

} // namespace

class tst_PictureBox : public QObject
{
    Q_OBJECT

private slots:
    void keptPictureMatchesDirectDrawing_data();
    void keptPictureMatchesDirectDrawing();
    void newPictureOrSizeShowsAsDrawnAfresh();
    void withoutPictureParentShowsThrough();
};

void tst_PictureBox::keptPictureMatchesDirectDrawing_data()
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
    // Drawn in bands of rows: a band's last row meets the next band's first.
    QTest::newRow("tall, upscaled") << QSize(17, 40) << QSize(90, 150) << false;
    QTest::newRow("tall, downscaled") << QSize(200, 700) << QSize(70, 150) << true;
}

void tst_PictureBox::keptPictureMatchesDirectDrawing()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(bool, translucent);
    // Placed off the parent's origin, as on the page.
    QWidget host;
    host.resize(300, 170);
    auto *pictureBox = new PictureBox(&host);
    pictureBox->setGeometry(QRect(Place, box));
    pictureBox->setPicture(pattern(picture, translucent));
    const QImage want = directDrawing(host.size(), pictureBox->geometry(), pictureBox->picture());
    QCOMPARE(renderOver(host, Behind), want);
    // Drawn again from what was kept.
    QCOMPARE(renderOver(host, Behind), want);
}

void tst_PictureBox::newPictureOrSizeShowsAsDrawnAfresh()
{
    QWidget host;
    host.resize(300, 160);
    auto *box = new PictureBox(&host);
    box->setGeometry(QRect(Place, QSize(217, 129)));
    box->setPicture(pattern(QSize(300, 280), false));
    const QImage first = renderOver(host, Behind);
    box->setPicture(pattern(QSize(120, 90), false));
    const QImage second = renderOver(host, Behind);
    QVERIFY(second != first);
    QCOMPARE(second, directDrawing(host.size(), box->geometry(), box->picture()));
    // Painted again, from the picture kept of it.
    QCOMPARE(renderOver(host, Behind), second);
    box->resize(150, 100);
    QCOMPARE(renderOver(host, Behind), directDrawing(host.size(), box->geometry(), box->picture()));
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
