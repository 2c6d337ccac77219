// What a screen reader is told in the Week window, caught as the window sends it: each week of the
// chart as the keyboard reaches it, and the week score after Calculate once. Qt sends these only
// while an assistive bridge is active, so this test runs on an X screen with the accessibility bus
// (with-atspi.sh).

#include "common/ArchiveInMemory.h"
#include "common/ArchiveWeeks.h"
#include "common/Named.h"
#include "common/SmallFolder.h"
#include "common/StartedWindow.h"
#include "model/Clock.h"
#include "platform/UserSettings.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "week/ProgressChart.h"
#include "week/WeekWindow.h"

#include <QAccessible>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Sheet = WeekBook::Sheet;

class TestWeekAccessibilityEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachWeekIsToldAsTheKeyboardReachesIt();
    void weekScoreIsToldOnce();

private:
    struct Told
    {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        QObject *object;
    };
    static void catchEvent(QAccessibleEvent *event);
    static QList<Told> s_told;
    static QList<Told> told(QAccessible::Event type);
    WeekWindow *openActive();

    ArchiveInMemory m_archive;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartedWindow> m_form;
};

QList<TestWeekAccessibilityEvents::Told> TestWeekAccessibilityEvents::s_told;

void TestWeekAccessibilityEvents::catchEvent(QAccessibleEvent *event)
{
    if (QAccessibleInterface *iface = event->accessibleInterface())
        s_told << Told{event->type(), iface->role(), iface->text(QAccessible::Name), event->object()};
}

QList<TestWeekAccessibilityEvents::Told> TestWeekAccessibilityEvents::told(QAccessible::Event type)
{
    QList<Told> found;
    for (const Told &t : std::as_const(s_told)) {
        if (t.type == type)
            found << t;
    }
    return found;
}

// The bridge turns active once it has found the accessibility bus, a moment after start.
void TestWeekAccessibilityEvents::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(UserSettings::path(UserSettings::WeekWindow));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
}

void TestWeekAccessibilityEvents::init()
{
    VivApplication::instance()->setErrorReporter([](const QString &, const QString &) {});
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15)); });
    m_archive.weeks.setWeeks({week("2026-12-06 20:00:00", 60).item(Sheet::Health, "Salmon", "MT-----"),
                              week("2026-12-13 20:00:00", 60).item(Sheet::Health, "Salmon", "MT-----")});
    m_dir = std::make_unique<QTemporaryDir>();
    writeSmallFolder(m_dir->path(), "000060\r\n000060\r\n", "120");
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    m_form->setArchiveSource(&m_archive);
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestWeekAccessibilityEvents::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    s_told.clear();
    m_form.reset();
    Clock::setNowForTesting({});
}

WeekWindow *TestWeekAccessibilityEvents::openActive()
{
    m_form->openWeekWindow();
    WeekWindow *window = m_form->weekWindow();
    window->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(window)); }();
    return window;
}

// The reader hears the chart, then the week the keyboard is on, and each week it moves to: as the
// focus of a child it follows, never as a new name of the chart, which it would pass over.
void TestWeekAccessibilityEvents::eachWeekIsToldAsTheKeyboardReachesIt()
{
    WeekWindow *window = openActive();
    QAccessible::installUpdateHandler(catchEvent);
    // The tab's key takes the keys to the chart.
    window->showTab(WeekKeys::Key::ProgressTab);
    auto *chart = named<ProgressChart>(window, "progressChart");
    QCOMPARE(QApplication::focusWidget(), chart);
    QTRY_VERIFY(!told(QAccessible::Focus).isEmpty() && told(QAccessible::Focus).last().role == QAccessible::ListItem);
    const QString last = QStringLiteral("Week of 7 to 13 December 2026, calculated Sunday 13 December 2026: score "
                                        "000060; Healthy Food 60, Indulgences 0, Exercises 0; average of 4 weeks 60; "
                                        "running total 000120");
    QCOMPARE(told(QAccessible::Focus).last().name, last);
    const QList<Told> focus = told(QAccessible::Focus);
    const auto chartTold = std::find_if(focus.cbegin(), focus.cend(), [chart](const Told &t) { return t.object == chart; });
    QVERIFY(chartTold != focus.cend());
    QCOMPARE(std::distance(chartTold, focus.cend()), 2); // the chart, then its week
    s_told.clear();
    QTest::keyClick(chart, Qt::Key_Left);
    QCOMPARE(told(QAccessible::Focus).size(), 1);
    QCOMPARE(told(QAccessible::Focus).last().role, QAccessible::ListItem);
    QVERIFY(told(QAccessible::Focus).last().name.startsWith(QStringLiteral("Week of 30 November to 6 December 2026")));
    QVERIFY(QAccessible::queryAccessibleInterface(chart)->child(0)->state().focused);
    QVERIFY(!QAccessible::queryAccessibleInterface(chart)->child(1)->state().focused);
    for (const Told &t : told(QAccessible::NameChanged))
        QVERIFY(t.object != chart);
    // Nothing more to tell at the first week.
    s_told.clear();
    QTest::keyClick(chart, Qt::Key_Left);
    QVERIFY(told(QAccessible::Focus).isEmpty());
}

// The main window and the Week window both tell of a Calculate: the one the user is in tells it.
void TestWeekAccessibilityEvents::weekScoreIsToldOnce()
{
    WeekWindow *window = openActive();
    m_form->book().offerEndOfWeek();
    QAccessible::installUpdateHandler(catchEvent);
    named<QPushButton>(window, "weekCalculate")->click();
    QStringList notes;
    for (const Told &t : told(QAccessible::ObjectShow)) {
        if (t.role == QAccessible::Notification)
            notes << t.name;
    }
    // One mark on each sheet: 30 - 20 + 50.
    QCOMPARE(notes, QStringList{QStringLiteral("Week score 000060")});
}

int main(int argc, char *argv[])
{
    VivApplication app(argc, argv);
    TestWeekAccessibilityEvents test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_WeekAccessibilityEvents.moc"
