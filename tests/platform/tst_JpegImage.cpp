#include "platform/JpegImage.h"
#include "platform/PictureBox.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTest>

class TestJpegImage : public QObject
{
    Q_OBJECT

private:
    static QByteArray readResource(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool near(const QColor &a, const QColor &b, int tolerance)
    {
        return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
               && qAbs(a.blue() - b.blue()) <= tolerance;
    }

private slots:
    void embeddedPicturesDecodeToTheirSizes_data();
    void embeddedPicturesDecodeToTheirSizes();
    void decodesNoLargerThanShown_data();
    void decodesNoLargerThanShown();
    void picturesStandOnPaleBackdrop_data();
    void picturesStandOnPaleBackdrop();
    void damagedDataGivesEmptyImage_data();
    void damagedDataGivesEmptyImage();
    void greyscaleDecodesToRgb();
    void missingFileGivesEmptyImage();
    void pictureBoxStretchesPicture();
};

void TestJpegImage::embeddedPicturesDecodeToTheirSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("yoga") << ":/pictures/yoga.jpg" << QSize(546, 258);
    QTest::newRow("leap") << ":/pictures/leap.jpg" << QSize(260, 250);
}

void TestJpegImage::embeddedPicturesDecodeToTheirSizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QCOMPARE(loadJpeg(path).size(), size);
    QCOMPARE(decodeJpeg(readResource(path)).size(), size);
}

void TestJpegImage::decodesNoLargerThanShown_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("yoga at half, as Image1") << ":/pictures/yoga.jpg" << QSize(273, 129) << QSize(273, 129);
    QTest::newRow("yoga a pixel wider than half") << ":/pictures/yoga.jpg" << QSize(274, 129) << QSize(546, 258);
    QTest::newRow("yoga at a quarter") << ":/pictures/yoga.jpg" << QSize(100, 60) << QSize(137, 65);
    QTest::newRow("yoga at an eighth") << ":/pictures/yoga.jpg" << QSize(10, 10) << QSize(69, 33);
    // Seven eighths would cover 217 x 129, but libjpeg decodes them slower than the whole.
    QTest::newRow("leap whole, as Image2") << ":/pictures/leap.jpg" << QSize(217, 129) << QSize(260, 250);
    QTest::newRow("leap shown larger") << ":/pictures/leap.jpg" << QSize(520, 500) << QSize(260, 250);
}

void TestJpegImage::decodesNoLargerThanShown()
{
    QFETCH(QString, path);
    QFETCH(QSize, shown);
    QFETCH(QSize, decoded);
    QCOMPARE(loadJpeg(path, shown).size(), decoded);
}

void TestJpegImage::picturesStandOnPaleBackdrop_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("yoga") << ":/pictures/yoga.jpg";
    QTest::newRow("leap") << ":/pictures/leap.jpg";
}

// A corner shows the backdrop, a little paler than the page colour RGB(219, 226, 166).
void TestJpegImage::picturesStandOnPaleBackdrop()
{
    QFETCH(QString, path);
    const QImage img = loadJpeg(path);
    QVERIFY(!img.isNull());
    const QColor corner = img.pixelColor(3, 3);
    QVERIFY2(near(corner, QColor(232, 237, 196), 14), qPrintable(corner.name()));
}

void TestJpegImage::damagedDataGivesEmptyImage_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = readResource(QStringLiteral(":/pictures/leap.jpg"));
    QVERIFY(good.size() > 1000);

    QByteArray random(4096, Qt::Uninitialized);
    QRandomGenerator generator(20240601);
    for (char &c : random)
        c = char(generator.bounded(256));
    QByteArray noFrame = good;
    // The baseline frame header marker becomes one that no decoder knows.
    const qsizetype sof = noFrame.indexOf(QByteArray("\xFF\xC0", 2));
    QVERIFY(sof > 0);
    noFrame[sof + 1] = char(0xCF);

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("randomBytes") << random;
    QTest::newRow("headerOnly") << good.left(200);
    QTest::newRow("truncatedHalf") << good.left(good.size() / 2);
    QTest::newRow("lastBytesMissing") << good.left(good.size() - 40);
    QTest::newRow("unknownFrameType") << noFrame;
    QTest::newRow("textFile") << QByteArray("This is not a picture.\n");
}

void TestJpegImage::damagedDataGivesEmptyImage()
{
    QFETCH(QByteArray, data);
    QVERIFY(decodeJpeg(data).isNull());
}

void TestJpegImage::greyscaleDecodesToRgb()
{
    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(QColor(128, 128, 128));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    if (!writer.write(grey))
        QSKIP("Qt's JPEG writer is not installed");
    const QImage decoded = decodeJpeg(data);
    QCOMPARE(decoded.size(), QSize(40, 30));
    QVERIFY(near(decoded.pixelColor(20, 15), QColor(128, 128, 128), 2));
}

void TestJpegImage::missingFileGivesEmptyImage()
{
    QVERIFY(loadJpeg(QStringLiteral(":/pictures/none.jpg")).isNull());
}

// The wide picture squeezed into its 273 x 129 control still shows its corners' backdrop.
void TestJpegImage::pictureBoxStretchesPicture()
{
    PictureBox box;
    box.resize(273, 129);
    box.setPicture(loadJpeg(QStringLiteral(":/pictures/yoga.jpg")));
    const QImage shown = box.grab().toImage();
    QCOMPARE(shown.size(), QSize(273, 129));
    QVERIFY(near(shown.pixelColor(2, 2), QColor(232, 237, 196), 14));
    QVERIFY(near(shown.pixelColor(270, 2), QColor(232, 237, 196), 14));
    // The mat crosses the middle of the lower part, stretched with the picture.
    const QColor mat = shown.pixelColor(136, 104);
    QVERIFY2(mat.blue() > mat.red() + 40, qPrintable(mat.name()));
}

QTEST_MAIN(TestJpegImage)
#include "tst_JpegImage.moc"
