#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/LinkLabel.h"
#include "model/AppError.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

#include "common/PaintProbe.h"

// Catches an error that unwinds through Qt's event delivery, which a handler must never let happen.
class CatchingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const AppError &error) {
            lastError = error.message();
            return true;
        }
    }

    QString lastError;
};

class TestPJHotLabel : public QObject
{
    Q_OBJECT

private:
    static void prepare(LinkLabel &label)
    {
        label.setFont(Fonts::arialBlack(32, true));
        label.setFontColor(Colors::clBlack);
        label.setHighlightFont(Fonts::arialBlack(32, true));
        label.setHighlightFontColor(Colors::clMaroon);
        label.setURL(QStringLiteral("https://vivelta.example.org/"));
        label.setGeometry(0, 0, 526, 45);
    }

    static void hover(LinkLabel &label)
    {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&label, &enter);
    }

    static void unhover(LinkLabel &label)
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
    }

private slots:
    void initTestCase();
    void cleanup();
    void showsAddressAsCaption();
    void pointsWithHand();
    void hoverSwitchesToHighlight_data();
    void hoverSwitchesToHighlight();
    void hoverPaintsInHighlightColour();
    void clickOpensAddress();
    void failureRaisesError();
    void failedClickReachesErrorHandler();
    void keysOpenAddress_data();
    void keysOpenAddress();
    void focusMarkAfterTab();
};

void TestPJHotLabel::initTestCase()
{
    Fonts::registerFonts();
}

void TestPJHotLabel::cleanup()
{
    LinkLabel::setOpener({});
}

void TestPJHotLabel::showsAddressAsCaption()
{
    LinkLabel label;
    label.setURL(QStringLiteral("https://example.net/a"));
    QCOMPARE(label.url(), QStringLiteral("https://example.net/a"));
    QCOMPARE(label.text(), QStringLiteral("https://example.net/a"));
}

void TestPJHotLabel::pointsWithHand()
{
    LinkLabel label;
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
}

void TestPJHotLabel::hoverSwitchesToHighlight_data()
{
    QTest::addColumn<bool>("highlighting");
    QTest::addColumn<QColor>("hovered");
    QTest::newRow("highlightingOn") << true << QColor(128, 0, 0);
    QTest::newRow("highlightingOff") << false << QColor(0, 0, 0);
}

void TestPJHotLabel::hoverSwitchesToHighlight()
{
    QFETCH(bool, highlighting);
    QFETCH(QColor, hovered);
    LinkLabel label;
    prepare(label);
    QFont highlight = Fonts::arialBlack(30, true);
    label.setHighlightFont(highlight);
    label.setHighlightURL(highlighting);
    QCOMPARE(label.shownColor(), QColor(0, 0, 0));
    hover(label);
    QCOMPARE(label.shownColor(), hovered);
    QCOMPARE(label.shownFont() == highlight, highlighting);
    unhover(label);
    QCOMPARE(label.shownColor(), QColor(0, 0, 0));
    QCOMPARE(label.shownFont(), label.font());
}

// The underlined caption holds solid runs of its colour, so counting exact pixels tells them apart.
void TestPJHotLabel::hoverPaintsInHighlightColour()
{
    LinkLabel label;
    prepare(label);
    const QColor black(0, 0, 0);
    const QColor maroon(128, 0, 0);
    QImage img = label.grab().toImage();
    QVERIFY(pixelsOf(img, black) > 0);
    QCOMPARE(pixelsOf(img, maroon), 0);
    hover(label);
    img = label.grab().toImage();
    QVERIFY(pixelsOf(img, maroon) > 0);
    QCOMPARE(pixelsOf(img, black), 0);
    unhover(label);
    QCOMPARE(pixelsOf(label.grab().toImage(), maroon), 0);
}

void TestPJHotLabel::clickOpensAddress()
{
    QList<QUrl> opened;
    LinkLabel::setOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    LinkLabel label;
    prepare(label);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://vivelta.example.org/"))});
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(20, 20));
    QCOMPARE(opened.size(), 1);
}

void TestPJHotLabel::failureRaisesError()
{
    LinkLabel::setOpener([](const QUrl &) { return false; });
    LinkLabel label;
    prepare(label);
    try {
        label.openURL();
        QFAIL("no error raised");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("Can't access URL \"https://vivelta.example.org/\""));
    }
}

void TestPJHotLabel::failedClickReachesErrorHandler()
{
    LinkLabel::setOpener([](const QUrl &) { return false; });
    auto *app = static_cast<CatchingApplication *>(QCoreApplication::instance());
    app->lastError.clear();
    QString reported;
    ErrorHandler::setSink([&reported](const QString &message) { reported = message; });
    LinkLabel label;
    prepare(label);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(20, 20));
    ErrorHandler::setSink({});
    QCOMPARE(reported, QStringLiteral("Can't access URL \"https://vivelta.example.org/\""));
    QVERIFY2(app->lastError.isEmpty(), "the error unwound through Qt's frames");
}

void TestPJHotLabel::keysOpenAddress_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("opens");
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("a letter") << int(Qt::Key_A) << 0;
}

void TestPJHotLabel::keysOpenAddress()
{
    QFETCH(int, key);
    QFETCH(int, opens);
    int opened = 0;
    LinkLabel::setOpener([&opened](const QUrl &) { return ++opened > 0; });
    LinkLabel label;
    prepare(label);
    QCOMPARE(label.focusPolicy(), Qt::TabFocus);
    QTest::keyClick(&label, Qt::Key(key));
    QCOMPARE(opened, opens);
}

// Reached by Tab, the label shows the focus with a dotted rectangle along its edges, in its colour.
void TestPJHotLabel::focusMarkAfterTab()
{
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    auto *before = new QLineEdit(&window);
    auto *label = new LinkLabel(&window);
    prepare(*label);
    label->move(0, 40);
    window.resize(530, 90);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto blackInTopRow = [label] {
        const QImage img = label->grab().toImage();
        int count = 0;
        for (int x = 0; x < img.width(); ++x)
            count += img.pixelColor(x, 0) == QColor(Qt::black) ? 1 : 0;
        return count;
    };
    before->setFocus(Qt::OtherFocusReason);
    QCOMPARE(blackInTopRow(), 0);
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(label->hasFocus());
    // Every other pixel of the 526, and the right edge's first dot.
    QCOMPARE(blackInTopRow(), 264);
}

int main(int argc, char **argv)
{
    CatchingApplication app(argc, argv);
    TestPJHotLabel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LinkLabel.moc"
