#include "platform/PageControl.h"
#include "platform/Shape.h"

#include <QTest>

#include "common/PaintProbe.h"

namespace {

const QColor Backdrop(255, 0, 255);

} // namespace

class tst_PageControl : public QObject
{
    Q_OBJECT

private slots:
    void paintsAllItsGround_data();
    void paintsAllItsGround();
};

// The control tells the window it paints all of its ground, so the window paints none under it:
// no pixel may be left to whatever was there before, whether the page in front covers itself or not.
void tst_PageControl::paintsAllItsGround_data()
{
    QTest::addColumn<bool>("pageFilled");
    QTest::newRow("page filled by a shape") << true;
    QTest::newRow("empty page") << false;
}

void tst_PageControl::paintsAllItsGround()
{
    QFETCH(bool, pageFilled);
    TPageControl control;
    control.resize(400, 300);
    auto *first = new QWidget;
    auto *second = new QWidget;
    control.addPage(first, QStringLiteral("First"));
    control.addPage(second, QStringLiteral("Second"));
    if (pageFilled) {
        auto *ground = new TShape(first);
        ground->setFillsParent(true);
    }
    QVERIFY(control.testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(pixelsOf(renderOver(control, Backdrop), Backdrop), 0);
}

QTEST_MAIN(tst_PageControl)
#include "tst_PageControl.moc"
