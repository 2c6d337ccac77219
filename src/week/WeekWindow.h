#pragma once

#include "model/WeekBook.h"
#include "week/WeekKeys.h"

#include <QWidget>

#include <array>

class Announcer;
class ArchiveSource;
class ItemCounter;
class ItemProgressModel;
class ProgressPage;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class QUndoStack;
class ReadingTableView;
class MarkTableView;
class SheetTableModel;
class YearCalendarPage;

// The Week window, the week kept day by day: the three sheets as ordinary tables that open on
// today, each with its score so far, the week's score, Calculate (on any day) and Delete, undo and
// redo of the week's changes made anywhere, and the weeks behind as progress, items and a year.
// It follows the desktop's theme, font and size.
class WeekWindow : public QWidget
{
    Q_OBJECT

public:
    // The progress and the export come from the archive, when there is one to read.
    WeekWindow(WeekBook &book, ArchiveSource *archive, QWidget *parent = nullptr);
    ~WeekWindow() override;

    // Shows the window and brings it to the front. A window that was not showing opens on today's
    // day of the first sheet, or of the given sheet.
    void open();
    void openOn(WeekBook::Sheet sheet);

    MarkTableView *table(WeekBook::Sheet sheet) const { return m_tables[int(sheet)]; }
    // Brings a tab to the front with the keys in it, as its Alt key does.
    void showTab(WeekKeys::Key tab);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSheets();
    QWidget *buildSheetPage(WeekBook::Sheet sheet);
    QWidget *buildItems();
    QWidget *buildButtons();
    QWidget *buildNotice();
    void addTab(QWidget *page, WeekKeys::Key key);
    void showTab(int index, Qt::FocusReason reason);
    QAction *historyAction(WeekKeys::Key key, bool undo);
    // The weeks' figures are counted again when a tab that shows them is in front.
    void weeksChanged();
    // The items' figures, for the Items and the Year tabs, counted in slices.
    bool showsItems() const;
    void countItems();
    void connectCounter();
    void connectBook();
    void calculate();
    void clearMarks();
    void showScore();
    void showHelp();
    void goToToday(WeekBook::Sheet sheet);
    void followTheClock();
    void restorePlace();
    void savePlace() const;

    WeekBook &m_book;
    QUndoStack *m_history;
    ArchiveSource *m_archive;
    QTabWidget *m_tabs;
    ProgressPage *m_progressTab = nullptr;
    QWidget *m_itemsTab = nullptr;
    ItemProgressModel *m_items = nullptr;
    ReadingTableView *m_itemsTable = nullptr;
    QLabel *m_itemsStatus = nullptr;
    YearCalendarPage *m_yearPage = nullptr;
    ItemCounter *m_counter = nullptr;
    bool m_itemsCounted = false;
    bool m_toldCounting = false;
    std::array<SheetTableModel *, 3> m_models{};
    std::array<MarkTableView *, 3> m_tables{};
    std::array<QWidget *, 3> m_sheetPages{};
    std::array<QLabel *, 3> m_sheetScores{};
    QLabel *m_notice = nullptr;
    QLabel *m_score;
    QPushButton *m_calculate;
    QPushButton *m_delete;
    Announcer *m_announcer;
    QTimer *m_midnight;
    bool m_placed = false;
};
