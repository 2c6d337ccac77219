#include "platform/ColorButton.h"
#include "platform/Colors.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr TColor Face = Colors::rgb(100, 150, 230);
const QColor Light(164, 214, 255); // each channel +64, at most 255
const QColor Dark(36, 86, 166);    // each channel -64

struct Form
{
    QWidget window;
    QLineEdit *sheet = new QLineEdit(&window); // stands for a sheet holding the focus
    ColorButton *button = new ColorButton(&window);

    Form()
    {
        sheet->setGeometry(10, 10, 100, 30);
        button->setGeometry(10, 60, 200, 33);
        button->setColor(Face);
        button->setBevelSize(4);
        button->setText("&Calculate");
        window.resize(300, 120);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

class tst_ColorButton : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void raisedBevel();
    void sunkenWhilePressed();
    void clicks_data();
    void clicks();
    void disabledDoesNothing();
    void mouseClickKeepsFocusElsewhere();
    void settersStoreChangedValues();
    void focusMarkOnlyFromTheKeyboard_data();
    void focusMarkOnlyFromTheKeyboard();
};

void tst_ColorButton::defaults()
{
    ColorButton b;
    QCOMPARE(b.color(), Colors::clBtnFace);
    QCOMPARE(b.bevelSize(), 2);
    QCOMPARE(b.fontStyle(), ColorButton::fnNormal);
    QCOMPARE(b.focusPolicy(), Qt::TabFocus);
}

void tst_ColorButton::raisedBevel()
{
    Form f;
    QVERIFY(f.show());
    const QImage img = f.button->grab().toImage();
    QCOMPARE(img.pixelColor(100, 0), Light);
    QCOMPARE(img.pixelColor(100, 3), Light);
    QCOMPARE(img.pixelColor(0, 16), Light);
    QCOMPARE(img.pixelColor(100, 32), Dark);
    QCOMPARE(img.pixelColor(100, 29), Dark);
    QCOMPARE(img.pixelColor(199, 16), Dark);
    QCOMPARE(img.pixelColor(5, 5), QColor(100, 150, 230));
    QCOMPARE(img.pixelColor(100, 4), QColor(100, 150, 230));
}

void tst_ColorButton::sunkenWhilePressed()
{
    Form f;
    QVERIFY(f.show());
    QTest::mousePress(f.button, Qt::LeftButton);
    QVERIFY(f.button->isDown());
    const QImage img = f.button->grab().toImage();
    QCOMPARE(img.pixelColor(100, 0), Dark);
    QCOMPARE(img.pixelColor(100, 32), Light);
    QTest::mouseRelease(f.button, Qt::LeftButton);
    QCOMPARE(f.button->grab().toImage().pixelColor(100, 0), Light);
}

void tst_ColorButton::clicks_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("space") << "space";
    QTest::newRow("return") << "return";
    QTest::newRow("enter") << "enter";
    QTest::newRow("accelerator") << "alt+c";
}

void tst_ColorButton::clicks()
{
    QFETCH(QString, how);
    Form f;
    QVERIFY(f.show());
    QSignalSpy clicked(f.button, &QAbstractButton::clicked);
    if (how == "mouse") {
        QTest::mouseClick(f.button, Qt::LeftButton);
    } else if (how == "alt+c") {
        QTest::keyClick(f.sheet, Qt::Key_C, Qt::AltModifier);
    } else {
        f.button->setFocus();
        const int key = how == "space" ? Qt::Key_Space : how == "return" ? Qt::Key_Return : Qt::Key_Enter;
        QTest::keyPress(f.button, Qt::Key(key));
        QCOMPARE(clicked.count(), 0); // clicks on the release
        QTest::keyRelease(f.button, Qt::Key(key));
    }
    QCOMPARE(clicked.count(), 1);
}

void tst_ColorButton::disabledDoesNothing()
{
    Form f;
    f.button->setEnabled(false);
    QVERIFY(f.show());
    QSignalSpy clicked(f.button, &QAbstractButton::clicked);
    QTest::mouseClick(f.button, Qt::LeftButton);
    QTest::keyClick(f.sheet, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(clicked.count(), 0);
    // Engraved caption: some white, some in the darker shade, none in the enabled text colour.
    const QImage img = f.button->grab().toImage();
    bool white = false;
    bool dark = false;
    for (int y = 4; y < 29; ++y)
        for (int x = 4; x < 196; ++x) {
            white |= img.pixelColor(x, y) == QColor(Qt::white);
            dark |= img.pixelColor(x, y) == Dark;
        }
    QVERIFY(white);
    QVERIFY(dark);
}

void tst_ColorButton::mouseClickKeepsFocusElsewhere()
{
    Form f;
    QVERIFY(f.show());
    f.sheet->setFocus();
    QSignalSpy clicked(f.button, &QAbstractButton::clicked);
    QTest::mouseClick(f.button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(f.sheet->hasFocus());
}

void tst_ColorButton::settersStoreChangedValues()
{
    ColorButton b;
    b.setProperty("Color", QVariant::fromValue<TColor>(Colors::clMaroon));
    QCOMPARE(b.color(), Colors::clMaroon);
    b.setProperty("BevelSize", 4);
    QCOMPARE(b.bevelSize(), 4);
    b.setTextColor(Colors::clYellow);
    QCOMPARE(b.palette().color(QPalette::ButtonText), QColor(255, 255, 0));
}

void tst_ColorButton::focusMarkOnlyFromTheKeyboard_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("marked");
    QTest::newRow("reached by Tab") << "tab" << true;
    QTest::newRow("reached by Shift+Tab") << "backtab" << true;
    QTest::newRow("focused by the program") << "program" << false;
    QTest::newRow("left again by Tab") << "tab away" << false;
}

// The dots run one pixel inside the bevel, in the caption's colour, only while the focus that the
// keyboard moved is on the button.
void tst_ColorButton::focusMarkOnlyFromTheKeyboard()
{
    QFETCH(QString, how);
    QFETCH(bool, marked);
    Form f;
    f.button->setTextColor(Colors::clYellow);
    QVERIFY(f.show());
    f.sheet->setFocus(Qt::OtherFocusReason);
    if (how == "program")
        f.button->setFocus(Qt::OtherFocusReason);
    else if (how == "backtab")
        QTest::keyClick(f.sheet, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(f.sheet, Qt::Key_Tab);
    QVERIFY(f.button->hasFocus());
    if (how == "tab away")
        QTest::keyClick(f.button, Qt::Key_Tab);
    const QImage img = f.button->grab().toImage();
    const QColor face(100, 150, 230);
    const QColor dot = marked ? QColor(255, 255, 0) : face;
    // The corners of the dotted rectangle (5, 5) to (194, 27), and a gap beside the first dot.
    QCOMPARE(img.pixelColor(5, 5), dot);
    QCOMPARE(img.pixelColor(6, 5), face);
    QCOMPARE(img.pixelColor(7, 5), dot);
    QCOMPARE(img.pixelColor(5, 27), dot);
    QCOMPARE(img.pixelColor(5, 16), face);
    QCOMPARE(img.pixelColor(194, 5), dot);
    // The bevel is untouched.
    QCOMPARE(img.pixelColor(4, 4), face);
    QCOMPARE(img.pixelColor(3, 10), Light);
}

QTEST_MAIN(tst_ColorButton)
#include "tst_ColorButton.moc"
