#pragma once

#include "model/WeekBook.h"

#include <QWidget>

#include <array>

class Announcer;
class ArchiveSource;
class ItemCounter;
class ItemProgressModel;
class ProgressChart;
class ProgressTableModel;
class QAction;
class QComboBox;
class ReadingTableView;
class MarkTableView;
class QLabel;
class QPushButton;
class QTabWidget;
class QUndoStack;
class SheetTableModel;
class YearCalendarPage;

// The Week window: the week's three sheets as ordinary tables to mark from the keyboard, with the
// week score so far, Calculate and Delete, and undo and redo of the week's changes made anywhere.
// It is made the first time it is opened and keeps the main window's look.
class WeekWindow : public QWidget
{
    Q_OBJECT

public:
    // The progress and the export come from the archive, when there is one to read.
    WeekWindow(WeekBook &book, QUndoStack *history, ArchiveSource *archive, QWidget *parent = nullptr);
    ~WeekWindow() override;

    // Shows the window and brings it to the front, on the given sheet's table when one is given.
    void open();
    void openOn(WeekBook::Sheet sheet);

    MarkTableView *table(WeekBook::Sheet sheet) const { return m_tables[int(sheet)]; }
    // Brings the Progress tab, the Items tab or the Year tab to the front.
    void showProgress();
    void showItems();
    void showYear();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSheets();
    QWidget *buildProgress();
    QWidget *buildItems();
    // The weeks' figures are counted again when a tab that shows them is in front.
    void weeksChanged();
    void countWeeks();
    // The items' figures, for the Items and the Year tabs, counted in slices.
    bool showsItems() const;
    void countItems();
    void connectCounter();
    void exportWeeks();
    QWidget *buildButtons();
    template<typename Step, typename Can, typename CanChanged, typename Text, typename TextChanged>
    QAction *historyAction(const QString &text, const QList<QKeySequence> &keys, Step step, Can can,
                           CanChanged canChanged, Text whatText, TextChanged whatTextChanged);
    void connectBook();
    void showScore();
    void showHelp();
    void restorePlace();
    void keepPlace() const;

    WeekBook &m_book;
    QUndoStack *m_history;
    ArchiveSource *m_archive;
    QTabWidget *m_tabs;
    QWidget *m_progressTab = nullptr;
    QWidget *m_itemsTab = nullptr;
    QComboBox *m_range = nullptr;
    ProgressChart *m_chart = nullptr;
    ProgressTableModel *m_progress = nullptr;
    ReadingTableView *m_progressTable = nullptr;
    ItemProgressModel *m_items = nullptr;
    ReadingTableView *m_itemsTable = nullptr;
    QLabel *m_itemsStatus = nullptr;
    YearCalendarPage *m_yearPage = nullptr;
    ItemCounter *m_counter = nullptr;
    bool m_weeksCounted = false;
    bool m_itemsCounted = false;
    bool m_toldCounting = false;
    std::array<SheetTableModel *, 3> m_models{};
    std::array<MarkTableView *, 3> m_tables{};
    QLabel *m_score;
    QPushButton *m_calculate;
    QPushButton *m_delete;
    Announcer *m_announcer;
    bool m_placed = false;
};
