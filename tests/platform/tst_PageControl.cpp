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
    void windowShowsNoStalePixels_data();
    void windowShowsNoStalePixels();
};

// The window paints the ground and the control its frame and tabs over it: no pixel may be left
// to whatever was there before, whether the page in front covers itself or not.
void tst_PageControl::windowShowsNoStalePixels_data()
{
    QTest::addColumn<bool>("pageFilled");
    QTest::newRow("page filled by a shape") << true;
    QTest::newRow("empty page") << false;
}

void tst_PageControl::windowShowsNoStalePixels()
{
    QFETCH(bool, pageFilled);
    QWidget window;
    window.resize(400, 300);
    auto *control = new PageControl(&window);
    control->resize(window.size());
    auto *first = new QWidget;
    auto *second = new QWidget;
    control->addPage(first, QStringLiteral("First"));
    control->addPage(second, QStringLiteral("Second"));
    if (pageFilled) {
        auto *ground = new Shape(first);
        ground->setFillsParent(true);
    }
    QImage img(window.size(), QImage::Format_RGB32);
    img.fill(Backdrop);
    window.render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    QCOMPARE(pixelsOf(img, Backdrop), 0);
}

QTEST_MAIN(tst_PageControl)
#include "tst_PageControl.moc"
