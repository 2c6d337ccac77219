// The Week window follows the desktop's theme, light or dark, where the six pages keep their own
// colours: its texts, its marks and the boxes it opens read at a contrast of 4.5 or more (3 for a
// mark's square against its day), measured on the real window's pixels.

#include "common/Contrast.h"
#include "common/Named.h"
#include "common/SmallFolder.h"
#include "common/StartedWindow.h"
#include "model/Clock.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "week/MarkDelegate.h"
#include "week/MarkTableView.h"
#include "week/WeekWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// QPalette's one-colour constructor takes 0xefefef as both button and window colour and works out
// the other roles from it. Base, Text and Highlight are then fixed by hand so that the measured
// colours don't hang on that calculation.
QPalette lightDesktopPalette()
{
    QPalette light = QPalette(QColor(0xef, 0xef, 0xef));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    return light;
}

} // namespace

class TestWeekWindowTheme : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void followsTheDesktop_data();
    void followsTheDesktop();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is destroyed first and the folder outlives the window that was
    // given its path.
    std::unique_ptr<StartedWindow> m_form;
};

void TestWeekWindowTheme::init()
{
    VivApplication::instance()->setErrorReporter([](const QString &, const QString &) {});
    // 16 December 2026 is a Wednesday, which the last step of the test needs: Calculate asks its
    // question only before Sunday.
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15)); });
    m_dir = std::make_unique<QTemporaryDir>();
    writeSmallFolder(m_dir->path(), "000030\r\n", "30");
}

// The window goes while the clock is still fixed and the palette still set. The folder stays until
// the next init() replaces it.
void TestWeekWindowTheme::cleanup()
{
    m_form.reset();
    Clock::setNowForTesting({});
    QApplication::setPalette(QPalette());
}

void TestWeekWindowTheme::followsTheDesktop_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << lightDesktopPalette() << false;
    QTest::newRow("dark") << darkDesktopPalette() << true;
}

void TestWeekWindowTheme::followsTheDesktop()
{
    QFETCH(QPalette, desktop);
    QFETCH(bool, dark);
    QApplication::setPalette(desktop);
    // Must follow the call above: setting a palette without a class name overrides the palettes
    // set for single classes, so the other order would lose this one.
    QApplication::setPalette(desktop, "QMessageBoxLabel");
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    m_form->openWeekWindow();
    auto *week = qobject_cast<WeekWindow *>(m_form->weekWindow());
    QVERIFY(QTest::qWaitForWindowExposed(week));
    MarkTableView *table = week->table(WeekBook::Sheet::Health);
    QCOMPARE(table->palette().color(QPalette::Base), desktop.color(QPalette::Base));
    QCOMPARE(week->palette().color(QPalette::Window), desktop.color(QPalette::Window));

    // A marked day, with the keyboard elsewhere.
    const QModelIndex marked = table->model()->index(0, 2);
    table->selectionModel()->select(marked, QItemSelectionModel::Select);
    // The current day moves to column 4 so that no focus drawing falls on column 2, whose pixels
    // are sampled below.
    table->setCurrentIndex(table->model()->index(0, 4));
    table->setFocus();
    QTest::qWait(20);
    // One picture serves all the measurements, so each rectangle is first mapped from its own
    // widget to the week window by inWeek.
    const QImage shot = week->grab().toImage();
    const auto inWeek = [week](QWidget *widget, const QRect &rect) {
        return QRect(widget->mapTo(week, rect.topLeft()), rect.size());
    };

    // The items' names and the scores.
    QColor background;
    const QHeaderView *names = table->verticalHeader();
    // The header lies left of the viewport, hence the negative x: a header 80 wide is read from
    // -80 up to 0.
    QVERIFY(textContrast(shot.copy(inWeek(table->viewport(), QRect(-names->width(), 0, names->width(), 40))),
                         &background)
            >= 4.5);
    // Contrast alone would also pass for black on white under a dark desktop, so the background's
    // own lightness is checked too.
    QCOMPARE(background.lightness() < 128, dark);
    for (const char *label : {"weekScoreSoFar", "sheetScore0"}) {
        QLabel *score = named<QLabel>(week, label);
        QVERIFY2(textContrast(shot.copy(inWeek(score, score->rect())), &background) >= 4.5, label);
        QCOMPARE(background.lightness() < 128, dark);
    }

    // The mark: a square apart from its day, and a tick that reads on it.
    const QRect cell = table->visualRect(marked);
    const QRect square = MarkDelegate::markRect(cell, table->fontMetrics());
    const QColor day = shot.pixelColor(inWeek(table->viewport(), QRect(cell.left() + 2, cell.top() + 2, 1, 1)).topLeft());
    // Sampled at mid-width, a quarter of the way down, to read the fill and not the tick: a square
    // 16 high with its top at 10 is read at y = 14.
    const QColor fill = shot.pixelColor(
        inWeek(table->viewport(), QRect(square.center().x(), square.top() + square.height() / 4, 1, 1)).topLeft());
    QVERIFY2(contrast(fill, day) >= 3, qPrintable(fill.name() + u' ' + day.name()));
    // Two pixels are trimmed from each side so that the day around the square doesn't count as
    // part of the tick's contrast.
    QVERIFY(textContrast(shot.copy(inWeek(table->viewport(), square.adjusted(2, 2, -2, -2)))) >= 4.5);

    // The box that Calculate opens before Sunday takes the desktop's colours too.
    QPalette asked;
    // Queued before the click because click() doesn't return while the box is open. The timer
    // fires inside the box's own event loop, copies the palette while the box exists, and closes
    // it with Escape.
    QTimer::singleShot(0, [&asked] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        asked = box->palette();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    named<QPushButton>(week, "weekCalculate")->click();
    QCOMPARE(asked.color(QPalette::Window), desktop.color(QPalette::Window));
    // Escape declines the question, so the score must not have moved from 0.
    QCOMPARE(m_form->book().weekScore(), 0);
}

int main(int argc, char *argv[])
{
    // init() reaches the application through VivApplication::instance(), so a plain QApplication
    // would not do here.
    VivApplication app(argc, argv);
    TestWeekWindowTheme test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WeekWindowTheme.moc"
