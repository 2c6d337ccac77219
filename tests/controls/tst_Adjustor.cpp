#include "controls/Adjustor.h"
#include "controls/ArrowBox.h"
#include "platform/Fonts.h"

#include "common/Named.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// The two arrow boxes, found by their names as the adjustor makes them.
ArrowBox *fineBox(const Adjustor &a)
{
    return named<ArrowBox>(&a, "FFineBox");
}

ArrowBox *coarseBox(const Adjustor &a)
{
    return named<ArrowBox>(&a, "FCoarseBox");
}

struct Arrows
{
    bool fineUp, fineDown, coarseUp, coarseDown;
};

Arrows arrows(const Adjustor &a)
{
    return {fineBox(a)->upButton()->isEnabled(), fineBox(a)->downButton()->isEnabled(),
            coarseBox(a)->upButton()->isEnabled(), coarseBox(a)->downButton()->isEnabled()};
}

void emptyBox(QLineEdit *edit)
{
    edit->end(false);
    while (!edit->text().isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
}

} // namespace

class tst_Adjustor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void constructedValues();
    void setUpReportsZeroTenTen();
    void arrowsFollowPosition_data();
    void arrowsFollowPosition();
    void typing_data();
    void typing();
    void limitsAtRunTime_data();
    void limitsAtRunTime();
    void smallAdjustmentAloneLeavesArrows();
    void arrowClickSteps_data();
    void arrowClickSteps();
    void arrowClickFocusesValueBox();
    void doubleClickGivesTwoSteps();
    void disabledArrowGivesNoStep();
    void buttonsArrangedForPlacedSize();
    void valueBoxNotSelectedOnTab();
    void hints();

private:
    QWidget *form = nullptr;
    Adjustor *twist = nullptr;
    QList<int> reported;
};

void tst_Adjustor::initTestCase()
{
    Fonts::registerFonts();
}

// An adjustor placed at the help page's size and given, in declaration order, the settings the
// help page gives its speed adjustor: limits 10 to 100, steps 5 and 10. Listened to from the start.
void tst_Adjustor::init()
{
    form = new QWidget;
    twist = new Adjustor(form);
    twist->setGeometry(962, 248, 65, 57);
    reported.clear();
    connect(twist, &Adjustor::adjust, this, [this](QObject *sender, int position) {
        QCOMPARE(sender, twist);
        reported.append(position);
    });
    twist->setWantSpecial(true);
    twist->setBigAdjustment(10);
    twist->setSmallAdjustment(5);
    twist->setMaximum(100);
    twist->setMinimum(10);
    twist->setPosition(10);
    form->resize(1161, 564);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void tst_Adjustor::cleanup()
{
    delete form;
    form = nullptr;
    twist = nullptr;
}

void tst_Adjustor::constructedValues()
{
    Adjustor adjustor;
    QCOMPARE(adjustor.position(), qint16(0));
    QCOMPARE(adjustor.minimum(), 0);
    QCOMPARE(adjustor.maximum(), 100);
    QCOMPARE(adjustor.smallAdjustment(), qint16(1));
    QCOMPARE(adjustor.bigAdjustment(), qint16(10));
    QVERIFY(!adjustor.wantSpecial());
    QCOMPARE(adjustor.valueBox()->text(), QStringLiteral("0"));
    QCOMPARE(adjustor.valueBox()->maxLength(), 3);
    QVERIFY(!adjustor.valueBox()->hasFrame());
    const Arrows a = arrows(adjustor);
    QVERIFY(a.fineUp && !a.fineDown && a.coarseUp && !a.coarseDown);
    // Client width: two arrow boxes and the value box between them.
    const int frame = 2 * adjustor.frameWidth();
    QCOMPARE(adjustor.width() - frame,
             2 * fineBox(adjustor)->width() + QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("WWW")));
    QCOMPARE(fineBox(adjustor)->width(), QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("W")) + 2);
}

// Setting the limits sets the position to the minimum on the way, once before it becomes 10.
void tst_Adjustor::setUpReportsZeroTenTen()
{
    QCOMPARE(reported, QList<int>({0, 10, 10}));
    QCOMPARE(twist->valueBox()->text(), QStringLiteral("10"));
    QVERIFY(twist->wantSpecial());
    const Arrows a = arrows(*twist);
    QVERIFY(a.fineUp && !a.fineDown && a.coarseUp && !a.coarseDown);
}

void tst_Adjustor::arrowsFollowPosition_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("fineUp");
    QTest::addColumn<bool>("fineDown");
    QTest::addColumn<bool>("coarseUp");
    QTest::addColumn<bool>("coarseDown");
    QTest::newRow("10") << "10" << 10 << true << false << true << false;
    QTest::newRow("95: 100 <= 100") << "95" << 95 << true << true << false << true;
    QTest::newRow("98: 103 > 100") << "98" << 98 << false << true << false << true;
    QTest::newRow("100") << "100" << 100 << false << true << false << true;
    QTest::newRow("15") << "15" << 15 << true << true << true << false;
}

void tst_Adjustor::arrowsFollowPosition()
{
    QFETCH(QString, typed);
    QFETCH(int, position);
    QLineEdit *edit = twist->valueBox();
    emptyBox(edit);
    QTest::keyClicks(edit, typed);
    QCOMPARE(int(twist->position()), position);
    const Arrows a = arrows(*twist);
    QTEST(a.fineUp, "fineUp");
    QTEST(a.fineDown, "fineDown");
    QTEST(a.coarseUp, "coarseUp");
    QTEST(a.coarseDown, "coarseDown");
}

void tst_Adjustor::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<int>>("reports");
    QTest::newRow("emptied") << "" << 10 << "" << QList<int>();
    // 5 is below the minimum: refused, and the typed text stays.
    QTest::newRow("5") << "5" << 10 << "5" << QList<int>();
    QTest::newRow("5 then 0") << "50" << 50 << "50" << QList<int>({50});
    QTest::newRow("150") << "150" << 100 << "100" << QList<int>({15, 100});
    QTest::newRow("not a number") << "x" << 10 << "10" << QList<int>({10});
}

void tst_Adjustor::typing()
{
    QFETCH(QString, typed);
    QLineEdit *edit = twist->valueBox();
    edit->setFocus();
    emptyBox(edit);
    reported.clear();
    QTest::keyClicks(edit, typed);
    QTEST(int(twist->position()), "position");
    QTEST(edit->text(), "shown");
    QTEST(reported, "reports");
}

void tst_Adjustor::limitsAtRunTime_data()
{
    QTest::addColumn<bool>("setMax");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("Maximum 50") << true << 50 << 10 << 50;
    QTest::newRow("Maximum below Minimum refused") << true << 5 << 10 << 100;
    QTest::newRow("Minimum 200 refused") << false << 200 << 10 << 100;
    QTest::newRow("Minimum 20") << false << 20 << 20 << 100;
}

// Whether accepted or not, a new limit sets the position to the minimum and reports it.
void tst_Adjustor::limitsAtRunTime()
{
    QFETCH(bool, setMax);
    QFETCH(int, value);
    QFETCH(int, minimum);
    twist->setPosition(30);
    reported.clear();
    if (setMax)
        twist->setMaximum(value);
    else
        twist->setMinimum(value);
    QCOMPARE(twist->minimum(), minimum);
    QTEST(twist->maximum(), "maximum");
    QCOMPARE(int(twist->position()), minimum);
    QCOMPARE(reported, QList<int>({minimum}));
    QCOMPARE(twist->valueBox()->text(), QString::number(minimum));
}

void tst_Adjustor::smallAdjustmentAloneLeavesArrows()
{
    twist->setPosition(95);
    QVERIFY(arrows(*twist).fineUp);
    reported.clear();
    twist->setSmallAdjustment(10);
    QVERIFY(arrows(*twist).fineUp);
    QVERIFY(reported.isEmpty());
    // Re-setting the same position is accepted, reported, and re-evaluates the arrows.
    twist->setPosition(95);
    QVERIFY(!arrows(*twist).fineUp);
    QCOMPARE(reported, QList<int>({95}));
}

void tst_Adjustor::arrowClickSteps_data()
{
    QTest::addColumn<bool>("coarse");
    QTest::addColumn<bool>("up");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("position");
    QTest::newRow("fine up") << false << true << Qt::LeftButton << 55;
    QTest::newRow("fine down") << false << false << Qt::LeftButton << 45;
    QTest::newRow("coarse up") << true << true << Qt::LeftButton << 60;
    QTest::newRow("coarse down") << true << false << Qt::LeftButton << 40;
    QTest::newRow("fine up, right button") << false << true << Qt::RightButton << 55;
    QTest::newRow("coarse down, middle button") << true << false << Qt::MiddleButton << 40;
}

void tst_Adjustor::arrowClickSteps()
{
    QFETCH(bool, coarse);
    QFETCH(bool, up);
    QFETCH(Qt::MouseButton, button);
    twist->setPosition(50);
    reported.clear();
    ArrowBox *box = coarse ? coarseBox(*twist) : fineBox(*twist);
    QTest::mouseClick(up ? box->upButton() : box->downButton(), button);
    QTEST(int(twist->position()), "position");
    QCOMPARE(reported.size(), 1);
    QCOMPARE(twist->valueBox()->text(), QString::number(twist->position()));
}

void tst_Adjustor::arrowClickFocusesValueBox()
{
    auto *other = new QLineEdit(form);
    other->move(100, 10);
    other->show();
    other->setFocus();
    QVERIFY(other->hasFocus());
    QTest::mouseClick(coarseBox(*twist)->upButton(), Qt::LeftButton);
    QCOMPARE(int(twist->position()), 20);
    QVERIFY(twist->valueBox()->hasFocus());
}

void tst_Adjustor::doubleClickGivesTwoSteps()
{
    // A double click as the window system delivers it: press, release, press, double click, release.
    QToolButton *up = fineBox(*twist)->upButton();
    QTest::mousePress(up, Qt::LeftButton);
    QTest::mouseRelease(up, Qt::LeftButton);
    QTest::mousePress(up, Qt::LeftButton);
    QTest::mouseDClick(up, Qt::LeftButton);
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(int(twist->position()), 20);
}

void tst_Adjustor::disabledArrowGivesNoStep()
{
    reported.clear();
    QTest::mouseClick(fineBox(*twist)->downButton(), Qt::LeftButton);
    QCOMPARE(int(twist->position()), 10);
    QVERIFY(reported.isEmpty());
}

void tst_Adjustor::buttonsArrangedForPlacedSize()
{
    QCOMPARE(twist->size(), QSize(65, 57));
    for (ArrowBox *box : {fineBox(*twist), coarseBox(*twist)}) {
        const int c = box->alignRect().height();
        QCOMPARE(c, 57 - 2 * twist->frameWidth() - 2);
        // An odd height gives the extra pixel to the lower button.
        QCOMPARE(box->upButton()->geometry(), QRect(0, 0, box->width(), c / 2));
        QCOMPARE(box->downButton()->geometry(), QRect(0, c / 2, box->width(), c - c / 2));
    }
    QCOMPARE(fineBox(*twist)->x(), twist->alignRect().left());
    QCOMPARE(coarseBox(*twist)->geometry().right(), twist->alignRect().right());
    QCOMPARE(twist->valueBox()->x(), fineBox(*twist)->geometry().right() + 1);
    QCOMPARE(twist->valueBox()->geometry().right() + 1, coarseBox(*twist)->x());
}

void tst_Adjustor::valueBoxNotSelectedOnTab()
{
    auto *before = new QLineEdit(form);
    before->move(100, 10);
    before->show();
    QWidget::setTabOrder(before, twist->valueBox());
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(twist->valueBox()->hasFocus());
    QVERIFY(!twist->valueBox()->hasSelectedText());
}

void tst_Adjustor::hints()
{
    QCOMPARE(fineBox(*twist)->toolTip(), QStringLiteral("Fine Adjustment"));
    QCOMPARE(coarseBox(*twist)->toolTip(), QStringLiteral("Coarse Adjustment"));
}

QTEST_MAIN(tst_Adjustor)
#include "tst_Adjustor.moc"
