/*
 * Shows the weekly scores in a chart and a table fed by one model, and exports the archive's
 * weeks. count() hands the weeks to the model; whenever the model resets, the chart is refilled
 * and both views go to the last week. From then on each view passes a change of its current week
 * to the other. m_counted puts off the counting while the page is hidden: weeksChanged() clears it
 * and the next show counts.
 */
#include "ProgressPage.h"

#include "model/ArchiveSource.h"
#include "model/Clock.h"
#include "model/ProgressTableModel.h"
#include "model/WeekArchive.h"
#include "model/WeekBook.h"
#include "model/WeekProgress.h"
#include "platform/ErrorHandler.h"
#include "week/ProgressChart.h"
#include "week/ReadingTableView.h"
#include "week/WeekKeys.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

ProgressPage::ProgressPage(WeekBook &book, ArchiveSource *archive, QWidget *parent)
    : QWidget(parent)
    , m_book(book)
    , m_archive(archive)
{
    setObjectName(QStringLiteral("progressPage"));
    auto *layout = new QVBoxLayout(this);
    auto *rangeRow = new QHBoxLayout;
    m_range = new QComboBox(this);
    m_range->setObjectName(QStringLiteral("progressRange"));
    m_range->addItem(tr("The last 12 weeks"), int(ProgressTableModel::Range::Last12Weeks));
    m_range->addItem(tr("The last year"), int(ProgressTableModel::Range::LastYear));
    m_range->addItem(tr("Everything"), int(ProgressTableModel::Range::Everything));
    auto *rangeLabel = new QLabel(WeekKeys::text(WeekKeys::Key::ShowRange), this);
    rangeLabel->setBuddy(m_range);
    // Read without the mnemonic's "&".
    rangeLabel->setAccessibleName(WeekKeys::name(WeekKeys::Key::ShowRange).chopped(1));
    m_range->setAccessibleName(tr("Weeks shown"));
    rangeRow->addWidget(rangeLabel);
    rangeRow->addWidget(m_range);
    rangeRow->addStretch(1);
    auto *exportButton = new QPushButton(WeekKeys::text(WeekKeys::Key::Export), this);
    exportButton->setObjectName(QStringLiteral("weekExport"));
    exportButton->setToolTip(tr("Write every calculated week to a CSV file, as vivelta --export does"));
    // exportWeeks() uses m_archive without a test of its own, so it relies on this button being
    // disabled when there is no archive.
    exportButton->setEnabled(m_archive != nullptr);
    connect(exportButton, &QPushButton::clicked, this, ErrorHandler::guarded([this] { exportWeeks(); }));
    rangeRow->addWidget(exportButton);
    layout->addLayout(rangeRow);

    m_progress = new ProgressTableModel(this);
    m_chart = new ProgressChart(this);
    m_chart->setObjectName(QStringLiteral("progressChart"));
    m_progressTable = new ReadingTableView(this);
    m_progressTable->setObjectName(QStringLiteral("progressTable"));
    m_progressTable->setAccessibleName(tr("Weekly scores"));
    m_progressTable->setModel(m_progress);
    m_progressTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_chart);
    split->addWidget(m_progressTable);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);

    connect(m_range, &QComboBox::currentIndexChanged, this,
            [this] { m_progress->setRange(ProgressTableModel::Range(m_range->currentData().toInt())); });
    connect(m_progress, &QAbstractItemModel::modelReset, this, [this] {
        // A bar's number and its table row are the same index into these weeks: with 12 of them
        // both views go to 11. With none, the chart gets -1 and the table's current row is not
        // set.
        const QList<ProgressChart::Bar> bars = m_progress->shownWeeks();
        m_chart->setBars(bars, m_progress->shownFrom(), m_progress->shownTo());
        // The latest week in front, in the chart and in the table.
        m_chart->setCurrentBar(int(bars.size()) - 1);
        if (!bars.isEmpty()) {
            m_progressTable->setCurrentIndex(m_progress->index(int(bars.size()) - 1, 0));
            m_progressTable->scrollToBottom();
        }
    });
    // The chart and the table stay on the same week.
    connect(m_chart, &ProgressChart::currentBarChanged, this, [this](int bar) {
        // The row test ends the round trip: a move in the chart sets the table's row, whose signal
        // sets the chart's bar, and by then the rows agree. A bar of -1 leaves the table where it
        // is.
        if (bar >= 0 && m_progressTable->currentIndex().row() != bar)
            m_progressTable->setCurrentIndex(m_progress->index(bar, 0));
    });
    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(m_progressTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_chart->setCurrentBar(current.row());
            });
    if (!m_archive)
        m_chart->setAccessibleDescription(tr("The weeks behind you cannot be read"));
    // The tab's key brings the keys to the chart, not to the choice of weeks above it.
    setFocusProxy(m_chart);
}

void ProgressPage::weeksChanged()
{
    // A hidden page only drops its flag here, so several changes in a row cost one count at the
    // next show.
    m_counted = false;
    if (isVisible())
        count();
}

void ProgressPage::showEvent(QShowEvent *event)
{
    if (!m_counted)
        count();
    QWidget::showEvent(event);
}

void ProgressPage::count()
{
    m_counted = true;
    const WeekArchive *archive = m_archive ? m_archive->archive() : nullptr;
    const QList<ArchivedWeek> weeks = archive ? archive->weeks() : QList<ArchivedWeek>();
    const QStringList totals = m_book.totals()->entries();
    const int undated = archive ? archive->undatedCount(int(totals.size())) : int(totals.size());
    const QDate today = Clock::now().date();
    // Only the first undated totals go in beside the archived weeks: with 5 totals and a count of
    // 2, mid(0, 2) passes the first two. Without an archive the count is 5 and all of them pass.
    m_progress->setWeeks(WeekProgress::scores(totals.mid(0, undated), weeks), m_book.runningTotal(), today);
}

void ProgressPage::exportWeeks()
{
    // The choice of filter is the choice of layout: each marked item, or one row a week.
    const QString items = tr("CSV, a line for each marked item (*.csv)");
    const QString weekly = tr("CSV, one row a week (*.csv)");
    // Set before the dialog opens, so the layout by item is the one offered first; the dialog
    // writes the user's choice back into it.
    QString chosen = items;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export the Weeks"), QDir::home().filePath(QStringLiteral("vivelta-weeks.csv")),
        QStringList{items, weekly, tr("All files (*)")}.join(QStringLiteral(";;")), &chosen);
    if (path.isEmpty())
        return;
    // Only the weekly filter gives the weekly layout; "All files" falls to the layout by item.
    const QString problem = m_archive->exportTo(path, chosen == weekly ? ExportLayout::Weekly : ExportLayout::Items);
    QMessageBox box(problem.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, tr("Vivelta: Week"),
                    problem.isEmpty() ? tr("The weeks were written to %1.").arg(path) : problem, QMessageBox::Ok, this);
    // The message holds a path or a problem's text, which plain text shows as it is, even with
    // markup characters in it.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
