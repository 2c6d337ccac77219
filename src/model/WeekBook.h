#pragma once

#include "model/MarkedItem.h"
#include "model/SheetData.h"
#include "model/SheetShape.h"
#include "model/TotalsList.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <array>
#include <memory>
#include <optional>

class ArchiveStore;
struct ArchivedWeek;
class QUndoStack;
class WeekArchive;

// The week the user keeps: the three week sheets with their arming flags, the week score, the
// weekly totals and the running total, the texts stored with them (the item lists and the
// running total's file), and whether the week may be calculated or deleted. The pages show the
// book and pass the user's actions to it, so all of this works, and is tested, without a window.
// Each change the user makes goes through the book onto its history, as a command that makes it
// and can take it back, whichever view asked for it. The book also keeps the week archive, every
// week calculated before, in step with the weekly totals: a calculation adds its week, a removed
// total marks its own week removed, and undoing either takes that back.
class WeekBook : public QObject
{
    Q_OBJECT

public:
    enum class Sheet { Health, Indulgence, Exercise };
    Q_ENUM(Sheet)
    static constexpr std::array<Sheet, 3> Sheets{Sheet::Health, Sheet::Indulgence, Sheet::Exercise};

    // What a calculation changed, so that it can be taken back and made again.
    struct Calculation
    {
        qint32 score = 0;
        bool kept = false; // the score went into the totals and the running total
        // The items of each sheet's marking area that had a mark, in row order, by WeekBook::Sheet.
        std::array<QList<MarkedItem>, 3> items;
        qint32 weekScoreBefore = 0;
        bool couldCalculate = false;
        bool couldDelete = false;
    };
    // A cell's text before Delete emptied it.
    struct ClearedCell
    {
        Sheet sheet;
        int col;
        int row;
        QString text;
    };
    // What Delete changed.
    struct Clearing
    {
        QList<ClearedCell> cells;
        qint32 weekScoreBefore = 0;
        bool couldDelete = false;
    };
    // A weekly total taken off the list and the running total.
    struct TotalRemoval
    {
        int row = 0;
        QString entry;
        qint32 amount = 0;
        int week = -1; // the archive's week the total stood for, or -1
        bool unfollowed = false; // the archive could not follow the removal
    };

    explicit WeekBook(QObject *parent = nullptr);
    ~WeekBook() override;

    // The user's changes, from the first show on: undo and redo go through the book again.
    QUndoStack *history() const { return m_history; }

    // Each sheet as designed: 8 columns of day titles, SheetShape::DesignedRows rows, three
    // example row titles.
    SheetData &sheet(Sheet which) { return *m_sheets[index(which)]; }
    const SheetData &sheet(Sheet which) const { return *m_sheets[index(which)]; }

    // Marking: an armed sheet marks the next cell it moves onto; any mouse release disarms it.
    bool isArmed(Sheet which) const { return m_armed[index(which)]; }
    void arm(Sheet which);
    void disarm(Sheet which);
    // The sheet is about to move onto the cell: when armed, the cell becomes a mark, whatever it
    // held. The move itself is never refused.
    void selectCell(Sheet which, int col, int row);
    // A view gives a cell a new text: a mark set or cleared, or text typed into it (typed: one
    // change for each run of typing in one cell). A cell beyond the sheet's counts, which nothing
    // shows, saves or counts, is written without a change in the history.
    void editCell(Sheet which, int col, int row, const QString &text, bool typed = false);

    qint32 weekScore() const { return m_weekScore; }
    qint32 runningTotal() const { return m_runningTotal; }
    void setRunningTotal(qint32 total);
    TotalsList *totals() { return &m_totals; }
    const TotalsList *totals() const { return &m_totals; }

    // Counts the marks of the three sheets into the week score; a positive score is appended to
    // the totals, as it is shown, and added to the running total. Then Calculate is used up and
    // Delete offered. Its undoing takes the total off the end of the list and the running total,
    // and the week score and the offers are as they were before it.
    void calculate();
    // Empties every mark of the three sheets and sets the week score back to 0; Delete is used up.
    // Its undoing puts back what it emptied, with the week score and the offer of Delete before it.
    void clearMarks();
    // Calculate and Delete are end-of-week actions, offered only when the week allows them: a
    // calculation takes Calculate away and offers Delete, clearing the marks takes Delete away.
    bool canCalculate() const { return m_canCalculate; }
    bool canDelete() const { return m_canDelete; }
    // The program starts on this day: on the week's last day Calculate is offered.
    void startOn(const QDate &today);
    // Every sheet gets its shown rows, the title row included; rows beyond are dropped.
    void showRows();
    // The user asks for the end of the week early: both are offered.
    void offerEndOfWeek();

    // Takes a weekly total off the running total and out of the list. Throws when the entry is not
    // number text, leaving the total and the list as they were. Its undoing puts the total back in
    // its place and on the running total.
    void removeTotal(int row);
    // Each item list as its editor holds it: one item a line, CR LF between lines.
    QString itemList(Sheet which) const { return m_itemLists[index(which)]; }
    void setItemList(Sheet which, const QString &text);
    // Sorts the list's lines, keeps the list in that order (each line followed by a line break)
    // and makes its lines the sheet's row titles. When the titles the sheet was saved with differ,
    // each row's marks move with the item they were saved beside, as long as every marked row's
    // saved title stands exactly once in the new list; otherwise the marks stay in their rows, and
    // those that now stand beside another name are told by marksBesideOtherNames().
    void sortItemList(Sheet which);
    // A marked row whose item's name changed under its marks when the lists were sorted.
    struct RenamedRow
    {
        Sheet sheet;
        int row;
        QString savedTitle;
        QString title;

        bool operator==(const RenamedRow &) const = default;
    };
    QList<RenamedRow> marksBesideOtherNames() const { return m_renamedRows; }

    // Where the archive is read from the first time something needs it; without a store the book
    // keeps no archive.
    void setArchiveStore(ArchiveStore *store) { m_archiveStore = store; }
    // The week archive with all its weeks, read from its store the first time it is asked for and
    // paired with the weekly totals as they were when the archive was first needed; null when it
    // may not be used or cannot be read. A calculation adds its week without reading the weeks
    // before it.
    WeekArchive *archive();
    // The archive as this run has it, whole or not, without reading anything.
    const WeekArchive *readArchive() const { return m_archive.get(); }
    // Why the archive cannot be read, naming it; empty when it can, or was not tried.
    QString archiveProblem() const { return m_archiveProblem; }
    // A change of the weekly totals stands that the archive could not follow: a save would put
    // totals beside weeks that do not agree with them.
    bool totalsChangedWithoutArchive() const { return m_unfollowed > 0; }
    // When the latest of this run's Calculates that stand now was made; nothing without one.
    std::optional<QDateTime> lastCalculatedAt() const;

    // "tot.cfg" as read: the running total in its first line, other lines kept as they stand.
    void setRunningTotalFile(const QString &text) { m_runningTotalFile = text; }
    // That text with the running total written into its first line.
    QString runningTotalFile() const;

signals:
    void armedChanged(WeekBook::Sheet which, bool armed);
    void weekScoreChanged(qint32 score);
    void runningTotalChanged(qint32 total);
    void itemListChanged(WeekBook::Sheet which);
    // A calculation was made, whatever its score; what shows its result follows.
    void calculated(qint32 score);
    // The weeks behind changed: a calculation or a removed total, made or taken back.
    void weeksChanged();
    // A change the archive should follow was made while the archive cannot be read, for the
    // reason given (see archiveProblem()).
    void archiveUnusable(const QString &reason);
    void canCalculateChanged(bool can);
    void canDeleteChanged(bool can);

private:
    // What the commands make and take back.
    friend class CellEditCommand;
    friend class CalculateCommand;
    friend class ClearMarksCommand;
    friend class RemoveTotalCommand;
    void writeCell(Sheet which, int col, int row, const QString &text);
    Calculation countWeek() const;
    // A calculation made, with the week the archive keeps of it; false when the archive could not
    // take the week.
    bool apply(const Calculation &calculation, const ArchivedWeek &week);
    void takeBack(const Calculation &calculation, bool followed);
    Clearing emptyMarks();
    void restore(const Clearing &clearing);
    TotalRemoval takeTotal(int row);
    void restoreTotal(const TotalRemoval &removal);

    static int index(Sheet which) { return int(which); }
    void setArmed(Sheet which, bool armed);
    void setWeekScore(qint32 score);
    void offerCalculate();
    void setCanCalculate(bool can);
    void setCanDelete(bool can);
    void moveMarksWithTitles(Sheet which, const QStringList &savedTitles, const QStringList &titles);
    // The archive as far as it is read, begun beside the totals before the first change it
    // follows; null without one.
    WeekArchive *openArchive();
    // The archive for a change about to be made; null, and told, when it cannot follow it.
    WeekArchive *archiveForChange();
    // The number the archive gives a new week, or 0, and told, when it cannot take it.
    int numberForNewWeek(const ArchivedWeek &week);
    void tellUnusable(const QString &problem);

    std::array<SheetData *, 3> m_sheets;
    std::array<bool, 3> m_armed{};
    std::array<QString, 3> m_itemLists;
    qint32 m_weekScore = 0;
    qint32 m_runningTotal = 0;
    bool m_canCalculate = false;
    bool m_canDelete = false;
    TotalsList m_totals;
    QString m_runningTotalFile;
    QList<RenamedRow> m_renamedRows;
    QUndoStack *m_history;

    ArchiveStore *m_archiveStore = nullptr;
    std::unique_ptr<WeekArchive> m_archive;
    bool m_storedAsked = false;
    QString m_archiveProblem;
    // The weekly totals as the archive was first needed beside them.
    QStringList m_totalsBeside;
    // Changes of the totals standing that the archive could not follow.
    int m_unfollowed = 0;
    // When each of this run's Calculates standing now was made, latest last.
    QList<QDateTime> m_calculatedAt;
};
