#pragma once

#include <QWidget>

class ArchiveSource;
class ProgressChart;
class ProgressTableModel;
class QComboBox;
class ReadingTableView;
class WeekBook;

// The Progress tab: the weekly scores over the weeks behind as a chart and a table that follow each
// other, over the last 12 weeks, a year or everything, and the export of every week. The weeks are
// counted when the tab is first seen, and again when they change while it is.
class ProgressPage : public QWidget
{
    Q_OBJECT

public:
    // Without an archive the page shows only the weekly totals, and offers no export.
    ProgressPage(WeekBook &book, ArchiveSource *archive, QWidget *parent = nullptr);

    // A Calculate, a removed total or their undoing changed the weeks.
    void weeksChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void count();
    void exportWeeks();

    WeekBook &m_book;
    ArchiveSource *m_archive;
    QComboBox *m_range;
    ProgressChart *m_chart;
    ProgressTableModel *m_progress;
    ReadingTableView *m_progressTable;
    bool m_counted = false;
};
