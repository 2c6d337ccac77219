#include "platform/Shape.h"

#include <QTest>

#include "common/PaintProbe.h"

class tst_Shape : public QObject
{
    Q_OBJECT

private slots:
    void hasOneOutlineAndItsFill_data();
    void hasOneOutlineAndItsFill();
};

void tst_Shape::hasOneOutlineAndItsFill_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("page-sized") << QSize(300, 200);
    QTest::newRow("thin") << QSize(3, 40);
    QTest::newRow("outline only") << QSize(2, 2);
}

void tst_Shape::hasOneOutlineAndItsFill()
{
    QFETCH(QSize, size);
    Shape shape;
    shape.resize(size);
    shape.setBrushColor(Colors::clYellow);
    const QImage img = renderOver(shape, QColor(255, 0, 255));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool edge = x == 0 || y == 0 || x == size.width() - 1 || y == size.height() - 1;
            QCOMPARE(img.pixelColor(x, y), edge ? QColor(Qt::black) : Colors::toQColor(Colors::clYellow));
        }
}

QTEST_MAIN(tst_Shape)
#include "tst_Shape.moc"
