#include "controls/KeyPanel.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// Special keys, key events and the paint event of the adjustor's base panel.
class tst_KeyPanel : public QObject
{
    Q_OBJECT

private slots:
    void specialKeys_data();
    void specialKeys();
    void paintReported();
};

void tst_KeyPanel::specialKeys_data()
{
    QTest::addColumn<bool>("want");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keepsFocus");
    QTest::addColumn<bool>("reported");
    QTest::newRow("Tab wanted") << true << int(Qt::Key_Tab) << true << true;
    QTest::newRow("Tab not wanted") << false << int(Qt::Key_Tab) << false << false;
    QTest::newRow("Up wanted") << true << int(Qt::Key_Up) << true << true;
    QTest::newRow("Left wanted") << true << int(Qt::Key_Left) << true << true;
    QTest::newRow("A, wanted or not") << true << int(Qt::Key_A) << true << true;
}

void tst_KeyPanel::specialKeys()
{
    QFETCH(bool, want);
    QFETCH(int, key);
    QWidget form;
    auto *panel = new KeyPanel(&form);
    panel->setFocusPolicy(Qt::StrongFocus);
    panel->setWantSpecial(want);
    auto *next = new QLineEdit(&form);
    next->move(0, 50);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    panel->setFocus();
    QSignalSpy down(panel, &KeyPanel::keyDown);
    QTest::keyClick(panel, Qt::Key(key));
    QTEST(panel->hasFocus(), "keepsFocus");
    QFETCH(bool, reported);
    QCOMPARE(down.count(), reported ? 1 : 0);
    if (reported) {
        QCOMPARE(down.at(0).at(0).value<QObject *>(), panel);
        QCOMPARE(down.at(0).at(1).toInt(), key);
    }
}

void tst_KeyPanel::paintReported()
{
    KeyPanel panel;
    QSignalSpy spy(&panel, &KeyPanel::paint);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCoreApplication::processEvents();
    QVERIFY(spy.count() > 0);
    QCOMPARE(spy.at(0).at(0).value<QObject *>(), &panel);
}

QTEST_MAIN(tst_KeyPanel)
#include "tst_KeyPanel.moc"
