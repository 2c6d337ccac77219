// The day name on the real window: besides its double-click, the keyboard and assistive tools
// enable Calculate and Delete through it.

#include "platform/ColorButton.h"
#include "platform/PageControl.h"
#include "platform/VivApplication.h"
#include "common/StartedWindow.h"
#include "common/Named.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

class TestDayLabel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabReachesTheDayName();
    void keyOnTheDayNameEnablesBothButtons_data();
    void keyOnTheDayNameEnablesBothButtons();
    void otherKeysEnableNothing();
    void clickLeavesTheFocusWhereItWas();
    void accessiblePressEnablesBothButtons();
    void focusMarkOnlyWhileFocusedByKeyboard();

private:
    template<typename T>
    T *c(const char *name) const
    {
        return named<T>(m_form.get(), name);
    }
    bool buttonsEnabled() const { return c<ColorButton>("totalise")->isEnabled() && c<ColorButton>("erase1")->isEnabled(); }
    bool buttonsDisabled() const { return !c<ColorButton>("totalise")->isEnabled() && !c<ColorButton>("erase1")->isEnabled(); }
    // Tab from the tabs of the Main page, as a keyboard user goes, until the day name has the focus.
    bool tabToTheDayName();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartedWindow> m_form;
};

void TestDayLabel::init()
{
    VivApplication::instance()->setErrorReporter([](const QString &, const QString &) {});
    m_dir = std::make_unique<QTemporaryDir>();
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    m_form->FormShow();
    c<PageControl>("Tabber")->setActivePage(c<QWidget>("TabSheet1"));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestDayLabel::cleanup()
{
    m_form.reset();
}

bool TestDayLabel::tabToTheDayName()
{
    auto *day = c<QLabel>("SHOWDAY");
    c<PageControl>("Tabber")->tabBar()->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 10 && QApplication::focusWidget() != day; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == day;
}

void TestDayLabel::tabReachesTheDayName()
{
    QVERIFY(tabToTheDayName());
    // On from it, the focus comes back round to the tabs.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), c<PageControl>("Tabber")->tabBar());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), c<QLabel>("SHOWDAY"));
}

void TestDayLabel::keyOnTheDayNameEnablesBothButtons_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Before this, a keyboard or screen-reader user could never calculate before Sunday.
void TestDayLabel::keyOnTheDayNameEnablesBothButtons()
{
    QFETCH(int, key);
    QVERIFY(buttonsDisabled());
    QVERIFY(tabToTheDayName());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(buttonsEnabled());
    QCOMPARE(QApplication::focusWidget(), c<QLabel>("SHOWDAY"));
    // Calculate is reached from there by Tab, and pressed by Space.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), c<QWidget>("totalise"));
}

void TestDayLabel::otherKeysEnableNothing()
{
    QVERIFY(tabToTheDayName());
    for (int key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_F2, Qt::Key_Down})
        QTest::keyClick(c<QLabel>("SHOWDAY"), Qt::Key(key));
    QVERIFY(buttonsDisabled());
}

// The mouse works it as it always has: a click takes no focus, and only the double-click acts.
void TestDayLabel::clickLeavesTheFocusWhereItWas()
{
    QWidget *tabs = c<PageControl>("Tabber")->tabBar();
    tabs->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(c<QLabel>("SHOWDAY"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), tabs);
    QVERIFY(buttonsDisabled());
    QTest::mouseDClick(c<QLabel>("SHOWDAY"), Qt::LeftButton);
    QVERIFY(buttonsEnabled());
    QCOMPARE(QApplication::focusWidget(), tabs);
}

void TestDayLabel::accessiblePressEnablesBothButtons()
{
    QAccessibleInterface *day = QAccessible::queryAccessibleInterface(c<QLabel>("SHOWDAY"));
    QVERIFY(day);
    QCOMPARE(day->role(), QAccessible::StaticText);
    QCOMPARE(day->text(QAccessible::Name), QStringLiteral("Wednesday"));
    QVERIFY(day->state().focusable);
    QAccessibleActionInterface *actions = day->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
    QCOMPARE(actions->localizedActionName(QAccessibleActionInterface::pressAction()),
             QStringLiteral("Enable Calculate and Delete"));
    QCOMPARE(actions->localizedActionDescription(QAccessibleActionInterface::pressAction()),
             QStringLiteral("Enable Calculate and Delete on any day of the week"));
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             (QStringList{QStringLiteral("Return"), QStringLiteral("Space")}));
    QVERIFY(buttonsDisabled());
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(buttonsEnabled());
}

// The dotted mark shows only while the keyboard has brought the focus there; otherwise the day
// name looks exactly as before, on the status bar's colour to its very edge.
void TestDayLabel::focusMarkOnlyWhileFocusedByKeyboard()
{
    auto *day = c<QLabel>("SHOWDAY");
    const QRect r(day->mapTo(m_form.get(), QPoint(0, 0)), day->size());
    // The bar as created: silver, with its first panel's grey edge along the label's top row.
    const QColor bar(192, 192, 192);
    const QColor panelEdge(128, 128, 128);
    const QPoint left(0, 2), right(r.width() - 1, 2), bottom(2, r.height() - 1 - (r.height() - 1) % 2);
    const QImage before = m_form->grab(r).toImage();
    QCOMPARE(before.pixelColor(0, 0), panelEdge);
    QCOMPARE(before.pixelColor(left), bar);
    QCOMPARE(before.pixelColor(right), bar);
    QCOMPARE(before.pixelColor(bottom), bar);

    QVERIFY(tabToTheDayName());
    const QImage focused = m_form->grab(r).toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(2, 0), left, right, bottom})
        QCOMPARE(focused.pixelColor(p), QColor(Qt::black));
    // Dotted: every other pixel.
    QCOMPARE(focused.pixelColor(0, 1), bar);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(m_form->grab(r).toImage(), before);
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    TestDayLabel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_DayLabel.moc"
