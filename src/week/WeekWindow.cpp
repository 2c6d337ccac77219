/*
 * Builds the Week window around a WeekBook: a table page for each sheet, the pages for progress,
 * items and the year, a notice above and a row of buttons below. Marks go from a table through its
 * model to the book, and the model's dataChanged brings the scores up to date. The items and the
 * year share one ItemCounter, which runs only when one of their tabs is in front and the last
 * count is out of date. Actions that may be far from the focus are also told through the
 * Announcer. The three sheets' widgets sit in arrays indexed by int(sheet).
 */
#include "WeekWindow.h"

#include "model/ArchiveSource.h"
#include "model/Clock.h"
#include "model/ItemCounter.h"
#include "model/ItemProgressModel.h"
#include "model/ScoreText.h"
#include "model/SheetTableModel.h"
#include "model/SheetWords.h"
#include "model/WeekArchive.h"
#include "model/WeekScore.h"
#include "platform/Announcer.h"
#include "platform/ErrorHandler.h"
#include "platform/HintStyle.h"
#include "platform/UserSettings.h"
#include "week/CautionDelegate.h"
#include "week/MarkTableView.h"
#include "week/ProgressPage.h"
#include "week/ReadingTableView.h"
#include "week/ReminderDialog.h"
#include "week/YearCalendarPage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcutEvent>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

using ErrorHandler::guarded;
using WeekKeys::Key;

namespace {

// Indexed by int(sheet), so the order must be that of WeekBook::Sheet; pointsPerMark in showScore
// relies on the same order.
constexpr Key sheetTabs[] = {Key::HealthTab, Key::IndulgenceTab, Key::ExerciseTab};

QString sheetName(WeekBook::Sheet sheet)
{
    return WeekKeys::name(sheetTabs[int(sheet)]);
}

} // namespace

// The order of the steps matters. The tab widget comes first, as the pages take it for their
// parent, and the sheets, buttons and notice must stand before connectBook and showScore, which
// use their widgets without a check for null.
WeekWindow::WeekWindow(WeekBook &book, ArchiveSource *archive, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_book(book)
    , m_history(book.history())
    , m_archive(archive)
{
    setObjectName(QStringLiteral("weekWindow"));
    setWindowTitle(tr("Vivelta: Week"));
    // The desktop's palette, light or dark, for this window and the boxes and menus it opens.
    HintStyle::followDesktopTheme(this);
    setAccessibleName(tr("Week"));
    setAccessibleDescription(tr("The week's sheets as tables, on today: arrows move, Space marks or clears a day, "
                                "Ctrl+Z undoes, F1 tells every key"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("weekTabs"));
    m_tabs->setDocumentMode(true);
    m_announcer = new Announcer(this);
    buildSheets();
    m_progressTab = new ProgressPage(m_book, m_archive, m_tabs);
    m_itemsTab = buildItems();
    m_yearPage = new YearCalendarPage(m_tabs);
    connectCounter();
    addTab(m_progressTab, Key::ProgressTab);
    addTab(m_itemsTab, Key::ItemsTab);
    addTab(m_yearPage, Key::YearTab);
    // A tab's key brings the keys into the tab, not only the tab to the front.
    m_tabs->tabBar()->installEventFilter(this);
    // Connected after the tabs are added, so the currentChanged of the first tab doesn't reach it.
    // Counting waits until the Items or the Year tab is first in front, and isn't repeated on
    // later visits unless the weeks have changed.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (!m_itemsCounted && showsItems())
            countItems();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildNotice());
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buildButtons());
    connectBook();
    showScore();
    followTheClock();
}

WeekWindow::~WeekWindow() = default;

// The text set here is also what showTab(Key) and eventFilter look a tab up by, so a tab's text
// must stay as WeekKeys gives it and differ from the others'.
void WeekWindow::addTab(QWidget *page, Key key)
{
    const int tab = m_tabs->addTab(page, WeekKeys::text(key));
    // A screen reader says a tab's name as it is written, the mnemonic's "&" too.
    m_tabs->tabBar()->setAccessibleTabName(tab, WeekKeys::name(key));
    m_tabs->setTabToolTip(tab, WeekKeys::help(key));
}

void WeekWindow::buildSheets()
{
    for (WeekBook::Sheet sheet : WeekBook::Sheets)
        addTab(buildSheetPage(sheet), sheetTabs[int(sheet)]);
}

// Makes the model, table and score label of one sheet and stores them in the arrays at int(sheet),
// where showScore, goToToday and connectBook expect to find them.
QWidget *WeekWindow::buildSheetPage(WeekBook::Sheet sheet)
{
    auto *page = new QWidget(m_tabs);
    auto *model = new SheetTableModel(m_book, sheet, this);
    auto *table = new MarkTableView(model, page);
    table->setObjectName(QStringLiteral("weekTable%1").arg(int(sheet)));
    table->setAccessibleName(sheetName(sheet));
    // The table only asks for a mark; the model makes it. The cell is announced when guard returns
    // true, and its text is read after the change, so what is heard is the new state.
    connect(table, &MarkTableView::markRequested, this, [this, model](const QModelIndex &index, bool marked) {
        if (ErrorHandler::guard([&] { model->setMarked(index, marked); }))
            m_announcer->announce(model->data(index, Qt::AccessibleTextRole).toString());
    });
    auto *score = new QLabel(page);
    score->setObjectName(QStringLiteral("sheetScore%1").arg(int(sheet)));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table, 1);
    layout->addWidget(score);
    // Focus given to the page goes on to its table. showTab relies on this, as it sets the focus
    // on the page and knows nothing of what is inside.
    page->setFocusProxy(table);
    m_models[int(sheet)] = model;
    m_tables[int(sheet)] = table;
    m_sheetPages[int(sheet)] = page;
    m_sheetScores[int(sheet)] = score;
    return page;
}

// What the sorted item lists could not keep beside its item, told once, at the top.
QWidget *WeekWindow::buildNotice()
{
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("weekNotice"));
    m_notice->setWordWrap(true);
    // Item names are shown as they are written, even where they look like markup.
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Has to follow setTextInteractionFlags, which sets a focus policy of its own for selectable
    // text. With TabFocus the notice can be reached and read from the keyboard.
    m_notice->setFocusPolicy(Qt::TabFocus);
    QStringList moved;
    // Read once, while the window is built. One entry reads like "Exercises: the marks made beside
    // Running now stand beside Rowing", and a saved title that is blank is told as an unnamed row.
    for (const WeekBook::RenamedRow &row : m_book.marksBesideOtherNames()) {
        moved << tr("%1: the marks made beside %2 now stand beside %3")
                     .arg(sheetName(row.sheet), row.savedTitle.trimmed().isEmpty() ? tr("an unnamed row")
                                                                                 : row.savedTitle.trimmed(),
                          SheetWords::itemName(m_book.sheet(row.sheet), row.row));
    }
    m_notice->setText(moved.isEmpty() ? QString()
                                      : tr("The item lists changed since the week's marks were made, and some "
                                           "marks could not follow their item. %1.")
                                            .arg(moved.join(QStringLiteral("; "))));
    // With nothing to tell the label is hidden explicitly, and open() looks at just that to decide
    // whether to announce it.
    m_notice->setVisible(!moved.isEmpty());
    return m_notice;
}

// The figures pass from ItemProgressModel through a sorting proxy to the table. The model stays
// empty until connectCounter's finished handler fills it.
QWidget *WeekWindow::buildItems()
{
    m_items = new ItemProgressModel(this);
    auto *sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(m_items);
    sorted->setSortCaseSensitivity(Qt::CaseInsensitive);
    sorted->setSortLocaleAware(true);
    // Rows are compared by the model's SortRole values, not by the text shown in the cells.
    sorted->setSortRole(ItemProgressModel::SortRole);
    auto *page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("itemsPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_itemsStatus = new QLabel(tr("Counting the weeks…"), page);
    m_itemsStatus->setObjectName(QStringLiteral("countingStatus"));
    m_itemsStatus->hide();
    layout->addWidget(m_itemsStatus);
    m_itemsTable = new ReadingTableView(page);
    m_itemsTable->setObjectName(QStringLiteral("itemsTable"));
    m_itemsTable->setAccessibleName(tr("Items over the weeks"));
    m_itemsTable->setModel(sorted);
    m_itemsTable->setSortingEnabled(true);
    // Follows setSortingEnabled, which sorts at once by whatever column the header has marked;
    // this call sets the column the table starts with.
    m_itemsTable->sortByColumn(ItemProgressModel::SheetColumn, Qt::AscendingOrder);
    m_itemsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must come after the line above, which sets the mode of all the columns and would take the
    // stretch away again, and after setModel, as the header has no sections before it.
    m_itemsTable->horizontalHeader()->setSectionResizeMode(ItemProgressModel::ItemColumn, QHeaderView::Stretch);
    m_itemsTable->setItemDelegate(new CautionDelegate(m_itemsTable));
    layout->addWidget(m_itemsTable);
    page->setFocusProxy(m_itemsTable);
    return page;
}

// Looks the tab up by its text, as addTab set it, so it doesn't depend on the order of the tabs. A
// key that belongs to no tab changes nothing.
void WeekWindow::showTab(Key tab)
{
    for (int index = 0; index < m_tabs->count(); ++index) {
        if (m_tabs->tabText(index) == WeekKeys::text(tab))
            showTab(index, Qt::OtherFocusReason);
    }
}

// The tab comes to the front first, since a page that is hidden can't take the focus. The page
// then hands the focus to its proxy.
void WeekWindow::showTab(int index, Qt::FocusReason reason)
{
    m_tabs->setCurrentIndex(index);
    m_tabs->widget(index)->setFocus(reason);
}

// Clearing the flag marks the last count as out of date. If neither Items nor Year is in front,
// the currentChanged handler counts when one of them next is.
void WeekWindow::weeksChanged()
{
    m_progressTab->weeksChanged();
    m_itemsCounted = false;
    if (showsItems())
        countItems();
}

bool WeekWindow::showsItems() const
{
    return m_tabs->currentWidget() == m_itemsTab || m_tabs->currentWidget() == m_yearPage;
}

void WeekWindow::countItems()
{
    // Set when the count starts, not when it ends, so that changing between Items and Year
    // meanwhile doesn't start it over.
    m_itemsCounted = true;
    // There may be no archive source, or a source without an archive. Both end in a count over an
    // empty list of weeks, which still gets the book's listed items.
    WeekArchive *archive = m_archive ? m_archive->archive() : nullptr;
    if (archive)
        m_counter->count(*archive, Clock::now().date(), WeekProgress::listedItems(m_book));
    else
        m_counter->count(QList<ArchivedWeek>(), Clock::now().date(), WeekProgress::listedItems(m_book));
}

// A count that takes more than a moment shows and says so, once, and says when it is done.
void WeekWindow::connectCounter()
{
    m_counter = new ItemCounter(this);
    connect(m_counter, &ItemCounter::countingStarted, this, [this] {
        m_itemsStatus->show();
        m_yearPage->setCounting(true);
        m_announcer->announce(m_itemsStatus->text());
        m_toldCounting = true;
    });
    // Both pages take the results before the counting status is hidden, so the old figures aren't
    // left standing without it.
    connect(m_counter, &ItemCounter::finished, this, [this] {
        m_items->setItems(m_counter->counted()->items());
        m_yearPage->setCounted(*m_counter->counted());
        m_itemsStatus->hide();
        m_yearPage->setCounting(false);
        // Reads the flag and clears it in one step. The end is told only if the start was: a count
        // that finishes without countingStarted passes in silence.
        if (std::exchange(m_toldCounting, false))
            m_announcer->announce(tr("The weeks are counted"));
    });
}

// Makes m_score, m_calculate and m_delete, which connectBook and showScore need. Undo, redo and
// help are actions shown by tool buttons, so that a button and its shortcut share one enabled
// state and one hint.
QWidget *WeekWindow::buildButtons()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);

    m_score = new QLabel(bar);
    m_score->setObjectName(QStringLiteral("weekScoreSoFar"));
    m_score->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_score->setFocusPolicy(Qt::TabFocus);
    row->addWidget(m_score, 1);

    m_calculate = new QPushButton(WeekKeys::text(Key::Calculate), bar);
    m_calculate->setObjectName(QStringLiteral("weekCalculate"));
    m_calculate->setToolTip(WeekKeys::help(Key::Calculate));
    m_delete = new QPushButton(WeekKeys::text(Key::Delete), bar);
    m_delete->setObjectName(QStringLiteral("weekDelete"));
    m_delete->setToolTip(WeekKeys::help(Key::Delete));
    connect(m_calculate, &QPushButton::clicked, this, guarded([this] { calculate(); }));
    connect(m_delete, &QPushButton::clicked, this, guarded([this] { clearMarks(); }));
    row->addWidget(m_calculate);
    row->addWidget(m_delete);

    QAction *undo = historyAction(Key::Undo, true);
    undo->setObjectName(QStringLiteral("weekUndo"));
    QAction *redo = historyAction(Key::Redo, false);
    redo->setObjectName(QStringLiteral("weekRedo"));
    QAction *help = new QAction(WeekKeys::text(Key::Help), this);
    help->setShortcuts(WeekKeys::actionKeys(Key::Help));
    help->setObjectName(QStringLiteral("weekHelp"));
    help->setToolTip(WeekKeys::help(Key::Help));
    connect(help, &QAction::triggered, this, &WeekWindow::showHelp);
    for (QAction *action : {undo, redo, help}) {
        // Added to the window itself, so the shortcut works wherever the focus is inside it.
        addAction(action);
        auto *button = new QToolButton(bar);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(button);
    }
    auto *reminders = new QPushButton(WeekKeys::text(Key::Reminders), bar);
    reminders->setObjectName(QStringLiteral("weekReminders"));
    reminders->setToolTip(WeekKeys::help(Key::Reminders));
    connect(reminders, &QPushButton::clicked, this, [this] { ReminderDialog::openFrom(this); });
    row->addWidget(reminders);
    return bar;
}

// An undo or redo action that keeps its short text, so the buttons keep their place; the change it
// would take back or make again is its hint, which a screen reader also reads.
QAction *WeekWindow::historyAction(Key key, bool undo)
{
    auto *action = new QAction(WeekKeys::text(key), this);
    action->setShortcuts(WeekKeys::actionKeys(key));
    const QString name = WeekKeys::name(key);
    // Asks the stack each time it is called, so the hint and the announcement use the text of that
    // moment.
    const auto what = [this, undo] { return undo ? m_history->undoText() : m_history->redoText(); };
    const auto describe = [action, name, what] {
        action->setToolTip(what().isEmpty() ? name : tr("%1: %2").arg(name, what()));
    };
    // The stack's signals tell only of changes, so the state and the hint are set once by hand
    // before the signals take over.
    action->setEnabled(undo ? m_history->canUndo() : m_history->canRedo());
    describe();
    connect(m_history, undo ? &QUndoStack::canUndoChanged : &QUndoStack::canRedoChanged, action, &QAction::setEnabled);
    connect(m_history, undo ? &QUndoStack::undoTextChanged : &QUndoStack::redoTextChanged, action, describe);
    // The text is read before the stack moves: once undo() has run, undoText already names the
    // change before that one, and the wrong change would be announced.
    connect(action, &QAction::triggered, this, guarded([this, undo, name, what] {
                // What was undone or redone is told: the change may be far from the focus.
                const QString change = what();
                if (undo)
                    m_history->undo();
                else
                    m_history->redo();
                m_announcer->announce(tr("%1: %2").arg(name, change));
            }));
    return action;
}

void WeekWindow::connectBook()
{
    // The signal reports only changes, so the button takes its first state here.
    m_delete->setEnabled(m_book.canDelete());
    connect(&m_book, &WeekBook::canDeleteChanged, m_delete, &QWidget::setEnabled);
    // A mark changes a score whichever sheet it is on, so all three models lead to the same
    // showScore, which works everything out afresh.
    for (SheetTableModel *model : m_models)
        connect(model, &QAbstractItemModel::dataChanged, this, &WeekWindow::showScore);
    connect(&m_book, &WeekBook::weeksChanged, this, &WeekWindow::weeksChanged);
}

// Calculate is offered on any day: before the week's end it asks first, and then does what the day
// name and Calculate do on the Main page.
void WeekWindow::calculate()
{
    if (!m_book.canCalculate()) {
        QMessageBox ask(QMessageBox::Question, tr("Vivelta: Week"),
                        tr("The week ends on Sunday. End it now and calculate its score?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        // Enter ends the week, while Escape or closing the box counts as No and leaves the week as
        // it is.
        ask.setDefaultButton(QMessageBox::Yes);
        ask.setEscapeButton(QMessageBox::No);
        if (ask.exec() != QMessageBox::Yes)
            return;
        // Runs only after a Yes, and before calculate(), which is then called the same way as on a
        // day when canCalculate() already holds.
        m_book.offerEndOfWeek();
    }
    m_book.calculate();
    // The score is read from the book after the calculation, so the one announced is the new one.
    m_announcer->announce(tr("Week score %1").arg(scoreText(m_book.weekScore())));
}

// Clears without asking first; the announcement names the undo key instead. Should the platform
// have no undo binding, value(0) gives an empty sequence and the key's place in the text stays
// empty.
void WeekWindow::clearMarks()
{
    m_book.clearMarks();
    const QString undo = WeekKeys::actionKeys(Key::Undo).value(0).toString(QKeySequence::NativeText);
    m_announcer->announce(tr("Marks cleared; %1 brings them back").arg(undo));
}

void WeekWindow::showScore()
{
    using Sheet = WeekBook::Sheet;
    // Worked out from the marks as they stand now, not taken from the book's weekScore(), which
    // calculate() announces.
    const qint32 score = weekScore(m_book.sheet(Sheet::Health), m_book.sheet(Sheet::Indulgence),
                                   m_book.sheet(Sheet::Exercise));
    m_score->setText(tr("Week score so far: %1").arg(scoreText(score)));
    // In the order of WeekBook::Sheet, as it is indexed by int(sheet).
    static constexpr qint32 pointsPerMark[] = {HealthPointsPerMark, IndulgencePointsPerMark, ExercisePointsPerMark};
    for (Sheet sheet : WeekBook::Sheets) {
        const int marks = markCount(m_book.sheet(sheet));
        const QString count = marks == 1 ? tr("1 mark") : tr("%1 marks").arg(marks);
        // The first arg fills the name and the count, the second the points. If a mark were worth
        // 2 points, 3 marks would end in "3 marks, 6 points".
        m_sheetScores[int(sheet)]->setText(
            tr("%1 so far: %2, %3 points").arg(sheetName(sheet), count).arg(marks * pointsPerMark[int(sheet)]));
    }
}

void WeekWindow::showHelp()
{
    QMessageBox box(QMessageBox::Information, tr("Vivelta: Week"), WeekKeys::helpText(), QMessageBox::Ok, this);
    // Keeps the line breaks of helpText and shows its characters as they are, whatever a
    // translation contains.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Keeps the row the user was on and moves only to today's column; a table without a current cell
// starts at its first row. With no rows, or a todayColumn() below zero, the current cell stays
// where it is, but the table still gets the focus.
void WeekWindow::goToToday(WeekBook::Sheet sheet)
{
    MarkTableView *table = m_tables[int(sheet)];
    SheetTableModel *model = m_models[int(sheet)];
    m_tabs->setCurrentWidget(m_sheetPages[int(sheet)]);
    const int row = table->currentIndex().isValid() ? table->currentIndex().row() : 0;
    if (model->rowCount() > 0 && model->todayColumn() >= 0)
        table->setCurrentIndex(model->index(row, model->todayColumn()));
    table->setFocus();
}

// Past midnight the tables' today is the new day.
void WeekWindow::followTheClock()
{
    m_midnight = new QTimer(this);
    m_midnight->setSingleShot(true);
    const auto wait = [this] {
        const QDateTime now = Clock::now();
        // Aims at one second past midnight: at 23:59:00 the wait is 61,000 ms. The lower bound of
        // a second keeps the timer from firing over and over, and the upper one of a day keeps the
        // value within an int. On a day of 25 hours the timer may so fire early, which does no
        // more than set the same date and wait again.
        m_midnight->start(int(std::clamp<qint64>(now.msecsTo(QDateTime(now.date().addDays(1), QTime(0, 0, 1))),
                                                 1000, 24 * 3600 * 1000)));
    };
    connect(m_midnight, &QTimer::timeout, this, [this, wait] {
        for (SheetTableModel *model : m_models)
            model->setToday(Clock::now().date());
        // The timer is single-shot, so it has to be started anew for the next midnight.
        wait();
    });
    wait();
}

void WeekWindow::open()
{
    // Read before show(), after which isVisible() is true in any case. A minimised window counts
    // as visible, so bringing it back leaves the user's tab and cell alone.
    const bool opening = !isVisible();
    restorePlace();
    show();
    // show() alone would leave a minimised window minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    if (opening) {
        goToToday(WeekBook::Sheet::Health);
        if (!m_notice->isHidden())
            m_announcer->announce(m_notice->text());
    }
}

// open() takes a window that was hidden to the first sheet, and the second call then moves it to
// the one asked for. Unlike open() alone, this also moves a window that was already showing.
void WeekWindow::openOn(WeekBook::Sheet sheet)
{
    open();
    goToToday(sheet);
}

bool WeekWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A tab's Alt key, which the tab bar would take to bring the tab to the front: the keys go into
    // the tab with it.
    if (watched == m_tabs->tabBar() && event->type() == QEvent::Shortcut) {
        // The key is compared with the mnemonic of each tab's text, so a translated letter works
        // too. Returning true keeps the tab bar from handling the key again; a key that matches no
        // enabled tab goes on to the base class.
        const QKeySequence key = static_cast<QShortcutEvent *>(event)->key();
        for (int tab = 0; tab < m_tabs->count(); ++tab) {
            if (QKeySequence::mnemonic(m_tabs->tabText(tab)) == key && m_tabs->isTabEnabled(tab)) {
                showTab(tab, Qt::ShortcutFocusReason);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WeekWindow::restorePlace()
{
    // The saved place is applied once in the window's life. Later openings keep the place the
    // window already has.
    if (m_placed)
        return;
    m_placed = true;
    const std::unique_ptr<QSettings> settings = UserSettings::open(UserSettings::WeekWindow);
    // Without a saved value the byte array is empty and restoreGeometry returns false, which leads
    // to the first opening's size below.
    if (settings && restoreGeometry(settings->value(QStringLiteral("geometry")).toByteArray()))
        return;
    // A first opening: most of the screen's room, never more than it has.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // An area of 1920 by 1040 gives 900 by 640, one of 800 by 600 gives 720 by 480, and the
    // fallback of 1024 by 768 gives 900 by 614.
    const QSize size(std::min(900, area.width() * 9 / 10), std::min(640, area.height() * 8 / 10));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

void WeekWindow::savePlace() const
{
    if (const std::unique_ptr<QSettings> settings = UserSettings::open(UserSettings::WeekWindow))
        settings->setValue(QStringLiteral("geometry"), saveGeometry());
}

// The place is saved at each close, while the window still has its geometry.
void WeekWindow::closeEvent(QCloseEvent *event)
{
    savePlace();
    QWidget::closeEvent(event);
}
