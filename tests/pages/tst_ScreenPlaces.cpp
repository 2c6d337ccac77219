// The real window at a scale of the screen: what the accessibility interface reports lies in the
// screen's own pixels, and every line of the help panel and the speed box is drawn whole. The
// scale is the toolkit's factor, given as VIVELTA_TEST_SCALE; CTest runs this test at several.

#include "controls/Adjustor.h"
#include "model/Clock.h"
#include "platform/ErrorHandler.h"
#include "platform/PageControl.h"
#include "platform/StringGrid.h"
#include "platform/TextScroller.h"
#include "platform/VivApplication.h"
#include "pages/StatusBar.h"
#include "common/StartedWindow.h"
#include "common/Named.h"
#include "common/SmallFolder.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestScreenPlaces : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void placesAreScreenPixels_data();
    void placesAreScreenPixels();
    void pointOnScreenFindsItsCell_data();
    void pointOnScreenFindsItsCell();
    void linesDrawnWhole_data();
    void linesDrawnWhole();

private:
    template<typename T>
    T *c(const char *name) const
    {
        return named<T>(m_form.get(), name);
    }
    QAccessibleInterface *iface(const char *name) const
    {
        return QAccessible::queryAccessibleInterface(c<QObject>(name));
    }
    void showPage(const char *page);
    static QString scale() { return qEnvironmentVariable("VIVELTA_TEST_SCALE", QStringLiteral("2")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartedWindow> m_form;
};

void TestScreenPlaces::init()
{
    VivApplication::instance()->setErrorReporter([](const QString &, const QString &) {});
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15)); });
    m_dir = std::make_unique<QTemporaryDir>();
    writeSmallFolder(m_dir->path(), "000120\r\n", "120");
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->setGeometry(10, 20, 1169, 650);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestScreenPlaces::cleanup()
{
    m_form.reset();
    Clock::setNowForTesting({});
}

void TestScreenPlaces::showPage(const char *page)
{
    auto *pages = c<PageControl>("Tabber");
    pages->setActivePage(c<QWidget>(page));
}

void TestScreenPlaces::placesAreScreenPixels_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QRect>("place");
    // The window's client area at (10, 20), 1169 x 650 in the layout's pixels.
    QTest::newRow("window at 200 %") << "2" << "window" << QRect(20, 40, 2338, 1300);
    QTest::newRow("window at 125 %") << "1.25" << "window" << QRect(13, 25, 1461, 813);
    // The status bar along the bottom, 48 high.
    QTest::newRow("status bar at 200 %") << "2" << "stat" << QRect(20, 1244, 2338, 96);
    QTest::newRow("status bar at 125 %") << "1.25" << "stat" << QRect(13, 778, 1461, 60);
    // Cell (1, 1) of the Healthy Food sheet, at (309, 61) in the window, 70 x 24.
    QTest::newRow("cell at 200 %") << "2" << "cell" << QRect(638, 162, 140, 48);
    QTest::newRow("cell at 125 %") << "1.25" << "cell" << QRect(399, 101, 88, 30);
}

void TestScreenPlaces::placesAreScreenPixels()
{
    QFETCH(QString, scale);
    QFETCH(QString, what);
    QFETCH(QRect, place);
    if (scale != TestScreenPlaces::scale())
        QSKIP("another scale");
    showPage("TabSheet2");
    QAccessibleInterface *reported = nullptr;
    if (what == QLatin1String("window"))
        reported = QAccessible::queryAccessibleInterface(m_form.get());
    else if (what == QLatin1String("cell"))
        reported = iface("Health")->tableInterface()->cellAt(1, 1);
    else
        reported = iface(qPrintable(what));
    QCOMPARE(reported->rect(), place);
}

void TestScreenPlaces::pointOnScreenFindsItsCell_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QPoint>("point");
    // The middle of cell (1, 1) in the screen's pixels; in the layout's it would be cell (5, 3).
    QTest::newRow("200 %") << "2" << QPoint(708, 186);
    QTest::newRow("125 %") << "1.25" << QPoint(442, 116);
}

void TestScreenPlaces::pointOnScreenFindsItsCell()
{
    QFETCH(QString, scale);
    QFETCH(QPoint, point);
    if (scale != TestScreenPlaces::scale())
        QSKIP("another scale");
    showPage("TabSheet2");
    QAccessibleInterface *cell = iface("Health")->childAt(point.x(), point.y());
    QVERIFY(cell);
    QCOMPARE(cell->tableCellInterface()->columnIndex(), 1);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), 1);
}

void TestScreenPlaces::linesDrawnWhole_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("help panel") << "helper";
    QTest::newRow("speed box") << "twist";
}

// Each screen pixel along an edge has the border's colour somewhere in the band of screen rows (or
// columns) that the edge's one layout pixel covers.
void TestScreenPlaces::linesDrawnWhole()
{
    QFETCH(QString, control);
    showPage("TabSheet5");
    auto *widget = c<QWidget>(qPrintable(control));
    const QColor border = control == QLatin1String("helper") ? QColor(Qt::black) : widget->palette().color(QPalette::WindowText);
    const QImage window = m_form->grab().toImage();
    if (qEnvironmentVariableIsSet("VIVELTA_TEST_KEEP"))
        window.save(QStringLiteral("/tmp/screenplaces-%1-%2.png").arg(scale(), control));
    const qreal s = window.devicePixelRatio();
    const QRect r(widget->mapTo(m_form.get(), QPoint(0, 0)), widget->size());
    // The screen pixels that the layout's pixels from..to (exclusive) cover, each edge rounded as
    // the painter rounds a filled rectangle's.
    auto first = [s](int from) { return qRound(from * s); };
    auto band = [&](int from, int to) { return std::pair(first(from), first(to) - 1); };
    auto hasBorder = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (window.pixelColor(x, y) == border)
                    return true;
        return false;
    };
    const auto [left, right] = band(r.left(), r.right() + 1);
    const auto [top, bottom] = band(r.top(), r.bottom() + 1);
    const auto [topRows0, topRows1] = band(r.top(), r.top() + 1);
    const auto [bottomRows0, bottomRows1] = band(r.bottom(), r.bottom() + 1);
    const auto [leftCols0, leftCols1] = band(r.left(), r.left() + 1);
    const auto [rightCols0, rightCols1] = band(r.right(), r.right() + 1);
    for (int x = left; x <= right; ++x) {
        QVERIFY2(hasBorder(x, x, topRows0, topRows1), qPrintable(QStringLiteral("top edge at x %1").arg(x)));
        QVERIFY2(hasBorder(x, x, bottomRows0, bottomRows1), qPrintable(QStringLiteral("bottom edge at x %1").arg(x)));
    }
    for (int y = top; y <= bottom; ++y) {
        QVERIFY2(hasBorder(leftCols0, leftCols1, y, y), qPrintable(QStringLiteral("left edge at y %1").arg(y)));
        QVERIFY2(hasBorder(rightCols0, rightCols1, y, y), qPrintable(QStringLiteral("right edge at y %1").arg(y)));
    }
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", qgetenv("VIVELTA_TEST_SCALE").isEmpty() ? QByteArray("2") : qgetenv("VIVELTA_TEST_SCALE"));
    VivApplication app(argc, argv);
    TestScreenPlaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ScreenPlaces.moc"
