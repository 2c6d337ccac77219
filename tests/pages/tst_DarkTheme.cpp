// Under a dark desktop theme the window looks as it does under a light one: every text drawn on
// the program's fixed colours keeps a contrast of at least 4.5:1, measured on the real window's
// pixels. The windows that pop up over it, error boxes, context menus and hints, take the same
// light palette.

#include "controls/Adjustor.h"
#include "model/AppError.h"
#include "model/Clock.h"
#include "platform/StringGrid.h"
#include "platform/PageControl.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "pages/StatusBar.h"
#include "common/StartedWindow.h"
#include "common/Named.h"
#include "common/SmallFolder.h"
#include "common/Contrast.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cmath>
#include <functional>

namespace {

QPalette darkPalette()
{
    return darkDesktopPalette();
}

} // namespace

class TestDarkTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void textsKeepTheirContrast_data();
    void textsKeepTheirContrast();
    void systemColoursKeepTheirLightValues();
    void errorBoxTakesTheProgramsPalette();
    void contextMenusTakeTheProgramsPalette_data();
    void contextMenusTakeTheProgramsPalette();
    void hintsTakeTheProgramsPalette();

private:
    template<typename T>
    T *c(const char *name) const
    {
        return named<T>(m_form.get(), name);
    }
    QRect textArea(QWidget *control, int col, int row) const;
    void bringToFront(QWidget *control);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartedWindow> m_form;
};

void TestDarkTheme::initTestCase()
{
    // As a theme gives it: the application's palette, and those of the kinds of window it colours
    // apart.
    QApplication::setPalette(darkPalette());
    QApplication::setPalette(darkPalette(), "QMenu");
    QApplication::setPalette(darkPalette(), "QMessageBoxLabel");
    QToolTip::setPalette(darkPalette());
}

void TestDarkTheme::init()
{
    VivApplication::instance()->setErrorReporter([](const QString &, const QString &) {});
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15)); });
    m_dir = std::make_unique<QTemporaryDir>();
    const QString dir = m_dir->path();
    writeSmallFolder(dir, "000030\r\n", "30");
    m_form = std::make_unique<StartedWindow>(dir);
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->Timer1Timer();
    m_form->book().offerEndOfWeek(); // Calculate and Delete enabled, their captions drawn plain
    c<StringGrid>("Health")->setSelection(QRect(QPoint(3, 2), QPoint(3, 2)));
    emit c<StringGrid>("Health")->clicked(); // the location label's text
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Each page once in front, as a user looks through them: a page makes its text boxes then.
    auto *pages = c<PageControl>("Tabber");
    for (int page = pages->count() - 1; page >= 0; --page)
        pages->setActiveIndex(page);
}

void TestDarkTheme::cleanup()
{
    m_form.reset();
    Clock::setNowForTesting({});
}

void TestDarkTheme::textsKeepTheirContrast_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("col"); // a sheet's cell, or a status bar's panel
    QTest::addColumn<int>("row");
    QTest::newRow("sheet mark") << "Health" << 2 << 1;
    QTest::newRow("day title") << "Health" << 3 << 0;
    QTest::newRow("item title") << "Health" << 0 << 1;
    QTest::newRow("item list") << "Memhealth" << -1 << -1;
    QTest::newRow("instructions") << "hmem" << -1 << -1;
    QTest::newRow("location") << "locate" << -1 << -1;
    QTest::newRow("arming button") << "Hbutton" << -1 << -1;
    QTest::newRow("day name") << "SHOWDAY" << -1 << -1;
    QTest::newRow("date") << "stat" << 1 << -1;
    QTest::newRow("time") << "stat" << 2 << -1;
    QTest::newRow("status text") << "statcap" << -1 << -1;
    QTest::newRow("Calculate") << "totalise" << -1 << -1;
    QTest::newRow("Delete") << "erase1" << -1 << -1;
    QTest::newRow("link") << "PJHotLabel1" << -1 << -1;
    QTest::newRow("weekly totals") << "keeper" << -1 << -1;
    QTest::newRow("help text") << "helper" << -1 << -1;
    QTest::newRow("speed value") << "FEdit" << -1 << -1;
    QTest::newRow("tabs") << "Tabber" << -1 << -1;
}

void TestDarkTheme::textsKeepTheirContrast()
{
    QFETCH(QString, control);
    QFETCH(int, col);
    QFETCH(int, row);
    QWidget *widget = c<QWidget>(qPrintable(control));
    bringToFront(widget);
    const QRect area = textArea(widget, col, row);
    const QImage shot = m_form->grab(area).toImage();
    QColor background;
    const double ratio = textContrast(shot, &background);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1 on %2").arg(ratio, 0, 'f', 2).arg(background.name())));
}

// The colours the program names by the desktop's roles keep the values of a light desktop.
void TestDarkTheme::systemColoursKeepTheirLightValues()
{
    QCOMPARE(Colors::toQColor(Colors::clWindowText), QColor(Qt::black));
    QCOMPARE(Colors::toQColor(Colors::clBtnFace), QColor(0xef, 0xef, 0xef));
    QCOMPARE(c<QWidget>("Memexercise")->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(m_form->palette().color(QPalette::Window), QColor(0xef, 0xef, 0xef));
    // A theme changed while the program runs changes nothing either.
    QApplication::setPalette(QPalette(Qt::darkBlue));
    QCOMPARE(c<QWidget>("Memexercise")->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(c<QWidget>("statcap")->palette().color(QPalette::Window), QColor(0xef, 0xef, 0xef));
    QApplication::setPalette(darkPalette());
}

namespace {

// Runs the action, which opens a window that waits for the user (an error box, a context menu), and
// returns that window's palette and picture as it stood open; then closes it.
std::pair<QPalette, QImage> shownWhileOpen(const std::function<void()> &action)
{
    std::pair<QPalette, QImage> shown;
    bool captured = false;
    auto capture = [&] {
        QWidget *open = QApplication::activePopupWidget();
        if (!open)
            open = QApplication::activeModalWidget();
        if (!open || captured)
            return;
        captured = true;
        shown = {open->palette(), open->grab().toImage()};
        if (auto *box = qobject_cast<QMessageBox *>(open))
            box->done(QMessageBox::Ok);
        else
            open->close();
    };
    // A box waits in a loop of its own, where the timer fires; a menu pops up and returns at once.
    QTimer whileWaiting;
    whileWaiting.setSingleShot(true);
    QObject::connect(&whileWaiting, &QTimer::timeout, capture);
    whileWaiting.start(0);
    action();
    capture();
    return shown;
}

} // namespace

// An error box shown by the application's error handler.
void TestDarkTheme::errorBoxTakesTheProgramsPalette()
{
    auto *app = VivApplication::instance();
    app->setErrorReporter({});
    const auto [palette, shot] = shownWhileOpen([app] {
        ErrorHandler::guard([] { throw AppError(QStringLiteral("Cannot open file indsave.txt")); });
        app->showPendingErrors();
    });
    QCOMPARE(palette.color(QPalette::Window), QColor(0xef, 0xef, 0xef));
    QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(palette.color(QPalette::Button), QColor(0xef, 0xef, 0xef));
    QCOMPARE(palette.color(QPalette::ButtonText), QColor(Qt::black));
    QColor background;
    QVERIFY(textContrast(shot, &background) >= 4.5);
    QCOMPARE(background, QColor(0xef, 0xef, 0xef));
}

void TestDarkTheme::contextMenusTakeTheProgramsPalette_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("item list") << "Memhealth";
    QTest::newRow("instructions") << "hmem";
    QTest::newRow("speed value") << "FEdit";
    // The menus that open the Week window.
    QTest::newRow("sheet") << "Health";
    QTest::newRow("weekly totals") << "keeper";
}

// The menu a text box offers on a right click (cut, copy, paste...).
void TestDarkTheme::contextMenusTakeTheProgramsPalette()
{
    QFETCH(QString, control);
    QWidget *widget = c<QWidget>(qPrintable(control));
    bringToFront(widget);
    if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(widget))
        widget = scrolled->viewport();
    const auto [palette, shot] = shownWhileOpen([widget] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &event);
    });
    QCOMPARE(palette.color(QPalette::Window), QColor(0xef, 0xef, 0xef));
    QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(palette.color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(palette.color(QPalette::Text), QColor(Qt::black));
    QColor background;
    QVERIFY(textContrast(shot, &background) >= 4.5);
    QVERIFY2(background.lightness() > 200, qPrintable(background.name()));
}

void TestDarkTheme::hintsTakeTheProgramsPalette()
{
    QWidget *button = c<QWidget>("Hbutton");
    bringToFront(button);
    QToolTip::showText(button->mapToGlobal(QPoint(10, 10)), button->toolTip(), button);
    QWidget *tip = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            tip = window;
    QVERIFY(tip);
    QCOMPARE(tip->palette().color(QPalette::ToolTipBase), QColor(0xff, 0xff, 0xdc));
    QCOMPARE(tip->palette().color(QPalette::ToolTipText), QColor(Qt::black));
    QColor background;
    QVERIFY(textContrast(tip->grab().toImage(), &background) >= 4.5);
    QCOMPARE(background, QColor(0xff, 0xff, 0xdc));
    QToolTip::hideText();
}

// The piece of the window, in its own coordinates, where the control draws its text.
QRect TestDarkTheme::textArea(QWidget *control, int col, int row) const
{
    QRect area = control->rect();
    QWidget *frame = control;
    if (auto *grid = qobject_cast<StringGrid *>(control)) {
        // Inside the title cells' bevel.
        area = grid->cellRect(col, row).adjusted(3, 3, -3, -3);
        frame = grid->viewport();
    } else if (auto *bar = qobject_cast<StatusBar *>(control)) {
        area = bar->panelRect(col).adjusted(2, 2, -2, -2);
    } else if (auto *pages = qobject_cast<PageControl *>(control)) {
        area = pages->tabBar()->geometry();
    } else if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(control)) {
        area = scrolled->viewport()->rect();
        frame = scrolled->viewport();
    }
    return QRect(frame->mapTo(m_form.get(), area.topLeft()), area.size());
}

void TestDarkTheme::bringToFront(QWidget *control)
{
    auto *pages = c<PageControl>("Tabber");
    for (QWidget *w = control; w; w = w->parentWidget())
        if (pages->indexOfPage(w) >= 0)
            pages->setActivePage(w);
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    TestDarkTheme test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DarkTheme.moc"
