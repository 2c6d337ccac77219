#include "WeekWindow.h"

#include "model/ArchiveSource.h"
#include "model/Clock.h"
#include "model/ItemCounter.h"
#include "model/ItemProgressModel.h"
#include "model/ProgressTableModel.h"
#include "model/ScoreText.h"
#include "model/SheetTableModel.h"
#include "model/WeekArchive.h"
#include "model/WeekScore.h"
#include "platform/Announcer.h"
#include "platform/Colors.h"
#include "platform/ErrorHandler.h"
#include "week/CautionDelegate.h"
#include "week/MarkTableView.h"
#include "week/ProgressChart.h"
#include "week/ReadingTableView.h"
#include "week/ReminderDialog.h"
#include "week/YearCalendarPage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <memory>

using ErrorHandler::guarded;

namespace {

const char *const sheetTitles[]
    = {QT_TRANSLATE_NOOP("WeekWindow", "&Healthy Food"), QT_TRANSLATE_NOOP("WeekWindow", "&Indulgences"),
       QT_TRANSLATE_NOOP("WeekWindow", "E&xercises")};

// The window's place is the user's, kept with the user's settings, never in the data folder.
std::unique_ptr<QSettings> placeSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vivelta"),
                                       QStringLiteral("week-window"));
}

} // namespace

WeekWindow::WeekWindow(WeekBook &book, QUndoStack *history, ArchiveSource *archive, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_book(book)
    , m_history(history)
    , m_archive(archive)
{
    setObjectName(QStringLiteral("weekWindow"));
    setWindowTitle(tr("Vivelta: Week"));
    // The main window's own light palette, whatever the desktop's theme.
    setPalette(Colors::palette());
    setAccessibleName(tr("Week"));
    setAccessibleDescription(tr("The week's sheets as tables: arrows move, Space marks or clears a day, "
                                "Ctrl+Z undoes, F1 tells every key"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("weekTabs"));
    m_tabs->setDocumentMode(true);
    m_announcer = new Announcer(this);
    buildSheets();
    m_progressTab = buildProgress();
    m_itemsTab = buildItems();
    m_yearPage = new YearCalendarPage(m_tabs);
    connectCounter();
    m_tabs->addTab(m_progressTab, tr("&Progress"));
    m_tabs->addTab(m_itemsTab, tr("I&tems"));
    m_tabs->addTab(m_yearPage, tr("&Year"));
    // A screen reader says a tab's name as it is written, the mnemonic's "&" too.
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        m_tabs->tabBar()->setAccessibleTabName(tab, m_tabs->tabText(tab).remove(u'&'));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (!m_weeksCounted && m_tabs->currentWidget() == m_progressTab)
            countWeeks();
        if (!m_itemsCounted && showsItems())
            countItems();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buildButtons());
    connectBook();
    showScore();
    restorePlace();
}

WeekWindow::~WeekWindow() = default;

void WeekWindow::buildSheets()
{
    for (WeekBook::Sheet sheet : WeekBook::Sheets) {
        auto *model = new SheetTableModel(m_book, sheet, this);
        auto *table = new MarkTableView(model, m_tabs);
        const QString title = tr(sheetTitles[int(sheet)]);
        table->setObjectName(QStringLiteral("weekTable%1").arg(int(sheet)));
        table->setAccessibleName(QString(title).remove(u'&'));
        connect(table, &MarkTableView::markRequested, this, [this, model](const QModelIndex &index, bool marked) {
            if (ErrorHandler::guard([&] { model->setMarked(index, marked); }))
                m_announcer->announce(model->data(index, Qt::AccessibleTextRole).toString());
        });
        m_models[int(sheet)] = model;
        m_tables[int(sheet)] = table;
        m_tabs->addTab(table, title);
    }
}

QWidget *WeekWindow::buildProgress()
{
    auto *page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("progressPage"));
    auto *layout = new QVBoxLayout(page);
    auto *rangeRow = new QHBoxLayout;
    m_range = new QComboBox(page);
    m_range->setObjectName(QStringLiteral("progressRange"));
    m_range->addItem(tr("The last 12 weeks"), int(ProgressTableModel::Range::Last12Weeks));
    m_range->addItem(tr("The last year"), int(ProgressTableModel::Range::LastYear));
    m_range->addItem(tr("Everything"), int(ProgressTableModel::Range::Everything));
    auto *rangeLabel = new QLabel(tr("&Show:"), page);
    rangeLabel->setBuddy(m_range);
    // Read without the mnemonic's "&".
    rangeLabel->setAccessibleName(tr("Show"));
    m_range->setAccessibleName(tr("Weeks shown"));
    rangeRow->addWidget(rangeLabel);
    rangeRow->addWidget(m_range);
    rangeRow->addStretch(1);
    auto *exportButton = new QPushButton(tr("&Export..."), page);
    exportButton->setObjectName(QStringLiteral("weekExport"));
    exportButton->setToolTip(tr("Write every calculated week to a CSV file, as vivelta --export does"));
    exportButton->setEnabled(m_archive != nullptr);
    connect(exportButton, &QPushButton::clicked, this, guarded([this] { exportWeeks(); }));
    rangeRow->addWidget(exportButton);
    layout->addLayout(rangeRow);

    m_progress = new ProgressTableModel(this);
    m_chart = new ProgressChart(page);
    m_chart->setObjectName(QStringLiteral("progressChart"));
    auto *chartArea = new QScrollArea(page);
    chartArea->setWidget(m_chart);
    chartArea->setWidgetResizable(true);
    chartArea->setFrameShape(QFrame::NoFrame);
    chartArea->setFocusPolicy(Qt::NoFocus);
    m_progressTable = new ReadingTableView(page);
    m_progressTable->setObjectName(QStringLiteral("progressTable"));
    m_progressTable->setAccessibleName(tr("Weekly scores"));
    m_progressTable->setModel(m_progress);
    m_progressTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto *split = new QSplitter(Qt::Vertical, page);
    split->addWidget(chartArea);
    split->addWidget(m_progressTable);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);

    connect(m_range, &QComboBox::currentIndexChanged, this,
            [this] { m_progress->setRange(ProgressTableModel::Range(m_range->currentData().toInt())); });
    connect(m_progress, &QAbstractItemModel::modelReset, this, [this] {
        QList<ProgressChart::Bar> bars;
        for (const ProgressTableModel::Week &week : m_progress->shownWeeks())
            bars.append({week.label, week.spoken, week.score, week.runningTotal, week.dated});
        m_chart->setBars(bars);
        // The latest week in front, in the chart and in the table.
        m_chart->setCurrentBar(int(bars.size()) - 1);
        if (!bars.isEmpty()) {
            m_progressTable->setCurrentIndex(m_progress->index(int(bars.size()) - 1, 0));
            m_progressTable->scrollToBottom();
        }
    });
    // The chart and the table stay on the same week.
    connect(m_chart, &ProgressChart::currentBarChanged, this, [this](int bar) {
        if (bar >= 0 && m_progressTable->currentIndex().row() != bar)
            m_progressTable->setCurrentIndex(m_progress->index(bar, 0));
    });
    connect(m_progressTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_chart->setCurrentBar(current.row());
            });
    if (!m_archive)
        m_chart->setAccessibleDescription(tr("The weeks behind you cannot be read"));
    return page;
}

QWidget *WeekWindow::buildItems()
{
    m_items = new ItemProgressModel(this);
    auto *sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(m_items);
    sorted->setSortCaseSensitivity(Qt::CaseInsensitive);
    sorted->setSortLocaleAware(true);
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
    m_itemsTable->sortByColumn(ItemProgressModel::SheetColumn, Qt::AscendingOrder);
    m_itemsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_itemsTable->horizontalHeader()->setSectionResizeMode(ItemProgressModel::ItemColumn, QHeaderView::Stretch);
    m_itemsTable->setItemDelegate(new CautionDelegate(m_itemsTable));
    layout->addWidget(m_itemsTable);
    page->setFocusProxy(m_itemsTable);
    return page;
}

void WeekWindow::showProgress()
{
    m_tabs->setCurrentWidget(m_progressTab);
}

void WeekWindow::showItems()
{
    m_tabs->setCurrentWidget(m_itemsTab);
}

void WeekWindow::showYear()
{
    m_tabs->setCurrentWidget(m_yearPage);
}

void WeekWindow::weeksChanged()
{
    m_weeksCounted = false;
    m_itemsCounted = false;
    if (m_tabs->currentWidget() == m_progressTab)
        countWeeks();
    if (showsItems())
        countItems();
}

void WeekWindow::countWeeks()
{
    m_weeksCounted = true;
    const WeekArchive *archive = m_archive ? m_archive->archive() : nullptr;
    const QList<ArchivedWeek> weeks = archive ? archive->weeks() : QList<ArchivedWeek>();
    const QStringList totals = m_book.totals()->entries();
    const int undated = archive ? archive->undatedCount(int(totals.size())) : int(totals.size());
    const QDate today = Clock::now().date();
    m_progress->setWeeks(WeekProgress::scores(totals.mid(0, undated), weeks), m_book.runningTotal(), today);
}

bool WeekWindow::showsItems() const
{
    return m_tabs->currentWidget() == m_itemsTab || m_tabs->currentWidget() == m_yearPage;
}

void WeekWindow::countItems()
{
    m_itemsCounted = true;
    const WeekArchive *archive = m_archive ? m_archive->archive() : nullptr;
    m_counter->count(archive ? archive->weeks() : QList<ArchivedWeek>(), Clock::now().date(),
                     WeekProgress::listedItems(m_book));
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
    connect(m_counter, &ItemCounter::finished, this, [this] {
        m_items->setItems(m_counter->counted()->items());
        m_yearPage->setCounted(*m_counter->counted());
        m_itemsStatus->hide();
        m_yearPage->setCounting(false);
        if (std::exchange(m_toldCounting, false))
            m_announcer->announce(tr("The weeks are counted"));
    });
}

void WeekWindow::exportWeeks()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Export the Weeks"),
                                                      QDir::home().filePath(QStringLiteral("vivelta-weeks.csv")),
                                                      tr("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty())
        return;
    const QString problem = m_archive->exportTo(path);
    QMessageBox box(problem.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, tr("Vivelta: Week"),
                    problem.isEmpty() ? tr("The weeks were written to %1.").arg(path) : problem, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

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

    m_calculate = new QPushButton(tr("&Calculate"), bar);
    m_calculate->setObjectName(QStringLiteral("weekCalculate"));
    m_calculate->setToolTip(tr("Count the week's marks into the week score, as on the Main page"));
    m_delete = new QPushButton(tr("&Delete"), bar);
    m_delete->setObjectName(QStringLiteral("weekDelete"));
    m_delete->setToolTip(tr("Clear every mark for the next week, as on the Main page"));
    connect(m_calculate, &QPushButton::clicked, this, guarded([this] { m_book.calculate(); }));
    connect(m_delete, &QPushButton::clicked, this, guarded([this] { m_book.clearMarks(); }));

    QAction *undo = historyAction(tr("&Undo"), QKeySequence::keyBindings(QKeySequence::Undo), &QUndoStack::undo,
                                  &QUndoStack::canUndo, &QUndoStack::canUndoChanged, &QUndoStack::undoText,
                                  &QUndoStack::undoTextChanged);
    undo->setObjectName(QStringLiteral("weekUndo"));
    QAction *redo = historyAction(tr("&Redo"),
                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                                  &QUndoStack::redo, &QUndoStack::canRedo, &QUndoStack::canRedoChanged,
                                  &QUndoStack::redoText, &QUndoStack::redoTextChanged);
    redo->setObjectName(QStringLiteral("weekRedo"));
    QAction *help = new QAction(tr("Help"), this);
    help->setShortcut(QKeySequence::HelpContents);
    help->setObjectName(QStringLiteral("weekHelp"));
    connect(help, &QAction::triggered, this, &WeekWindow::showHelp);
    for (QAction *action : {undo, redo, help}) {
        addAction(action);
        auto *button = new QToolButton(bar);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(button);
    }
    row->insertWidget(1, m_calculate);
    row->insertWidget(2, m_delete);
    auto *reminders = new QPushButton(tr("Re&minders…"), bar);
    reminders->setObjectName(QStringLiteral("weekReminders"));
    reminders->setToolTip(tr("A desktop notification to mark the day, and on Sunday to end the week"));
    connect(reminders, &QPushButton::clicked, this, [this] { ReminderDialog::openFrom(this); });
    row->addWidget(reminders);
    return bar;
}

// An undo or redo action that keeps its short text, so the buttons keep their place; the change it
// would take back or make again is its hint, which a screen reader also reads.
template<typename Step, typename Can, typename CanChanged, typename Text, typename TextChanged>
QAction *WeekWindow::historyAction(const QString &text, const QList<QKeySequence> &keys, Step step, Can can,
                                   CanChanged canChanged, Text whatText, TextChanged whatTextChanged)
{
    auto *action = new QAction(text, this);
    action->setShortcuts(keys);
    const auto describe = [this, action, text, whatText] {
        const QString what = (m_history->*whatText)();
        action->setToolTip(what.isEmpty() ? QString(text).remove(u'&')
                                          : tr("%1: %2").arg(QString(text).remove(u'&'), what));
    };
    action->setEnabled((m_history->*can)());
    describe();
    connect(m_history, canChanged, action, &QAction::setEnabled);
    connect(m_history, whatTextChanged, action, describe);
    connect(action, &QAction::triggered, m_history, guarded([this, step, text, whatText] {
                // What was undone or redone is told: the change may be far from the focus.
                const QString what = (m_history->*whatText)();
                (m_history->*step)();
                m_announcer->announce(tr("%1: %2").arg(QString(text).remove(u'&'), what));
            }));
    return action;
}

void WeekWindow::connectBook()
{
    m_calculate->setEnabled(m_book.canCalculate());
    m_delete->setEnabled(m_book.canDelete());
    connect(&m_book, &WeekBook::canCalculateChanged, m_calculate, &QWidget::setEnabled);
    connect(&m_book, &WeekBook::canDeleteChanged, m_delete, &QWidget::setEnabled);
    for (SheetTableModel *model : m_models)
        connect(model, &QAbstractItemModel::dataChanged, this, &WeekWindow::showScore);
    connect(&m_book, &WeekBook::calculated, this,
            [this](qint32 score) { m_announcer->announce(tr("Week score %1").arg(scoreText(score))); });
    // The weeks behind change with a calculation, a removed total and their undoing.
    for (auto signal : {&WeekBook::calculationMade, &WeekBook::calculationTakenBack})
        connect(&m_book, signal, this, &WeekWindow::weeksChanged);
    for (auto signal : {&WeekBook::totalRemoved, &WeekBook::totalRestored})
        connect(&m_book, signal, this, &WeekWindow::weeksChanged);
}

void WeekWindow::showScore()
{
    const qint32 score = weekScore(m_book.sheet(WeekBook::Sheet::Health), m_book.sheet(WeekBook::Sheet::Indulgence),
                                   m_book.sheet(WeekBook::Sheet::Exercise));
    m_score->setText(tr("Week score so far: %1").arg(scoreText(score)));
}

void WeekWindow::showHelp()
{
    QMessageBox box(QMessageBox::Information, tr("Vivelta: Week"),
                    tr("Each sheet is a table: a row for each item, a column for each day.\n\n"
                       "Arrows move from day to day and item to item; Home and End go to Monday and "
                       "Sunday, Ctrl+Home and Ctrl+End to the first and last item, PgUp and PgDn a page. "
                       "Typing an item's first letters goes to it. Space (or a click) marks the day, or "
                       "clears its mark.\n\n"
                       "Ctrl+Tab goes to the next tab; Alt+H, Alt+I and Alt+X to each sheet, Alt+P to the "
                       "progress, where Left and Right go from week to week, Alt+T to the items, and Alt+Y to the "
                       "year at a glance, where Up and Down go from day to day, Left and Right from week to week, "
                       "Home and End to Monday and Sunday, Ctrl+Home and Ctrl+End to the year's first and last "
                       "day, PgUp and PgDn a month. Calculate "
                       "(Alt+C) and Delete (Alt+D) end the week as on the Main page. Ctrl+Z undoes the week's "
                       "last change, wherever it was made; Ctrl+Shift+Z makes it again. Export (Alt+E) writes "
                       "every week to a CSV file. Ctrl+C copies the chosen rows of a table of figures.\n\n"
                       "This window opens with Alt+W anywhere in the main window, from the context menu of "
                       "each sheet and of the weekly totals, with \"vivelta --week\", and from the "
                       "program's menu entry."),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void WeekWindow::open()
{
    restorePlace();
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // The keys go to the table in front, not to the tabs above it.
    if (!isAncestorOf(QApplication::focusWidget()))
        m_tabs->currentWidget()->setFocus();
}

void WeekWindow::openOn(WeekBook::Sheet sheet)
{
    m_tabs->setCurrentWidget(m_tables[int(sheet)]);
    open();
    m_tables[int(sheet)]->setFocus();
}

void WeekWindow::restorePlace()
{
    if (m_placed)
        return;
    m_placed = true;
    if (restoreGeometry(placeSettings()->value(QStringLiteral("geometry")).toByteArray()))
        return;
    // A first opening: most of the screen's room, never more than it has.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size(std::min(900, area.width() * 9 / 10), std::min(640, area.height() * 8 / 10));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

void WeekWindow::keepPlace() const
{
    placeSettings()->setValue(QStringLiteral("geometry"), saveGeometry());
}

void WeekWindow::closeEvent(QCloseEvent *event)
{
    keepPlace();
    QWidget::closeEvent(event);
}
