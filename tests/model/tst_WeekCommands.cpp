/*
 * Drives a WeekBook through marks, Calculates, deletions and removed totals, and checks that its
 * undo history leads back and forth through exactly the states it passed. A test prepares the book
 * directly on its sheets and totals, which leaves the history empty, then makes changes through
 * the book's own methods, which put commands on the stack. Snapshots of the visible state are
 * compared after each step, undo and redo. Where an in-memory archive stands behind the book, its
 * weeks must also keep matching the weekly totals. Tests that depend on the time replace a clock
 * shared by the whole program and must put it back.
 */
#include "common/ArchiveWeeks.h"
#include "common/WeeksInMemory.h"
#include "model/NumberText.h"
#include "model/WeekBook.h"
#include "model/WeekScore.h"

#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <functional>

using Sheet = WeekBook::Sheet;

namespace {

// What a user sees of the book after each change.
struct State
{
    QStringList cells; // every marked or filled cell of the three sheets, "sheet:col:row=text"
    QStringList totals;
    qint32 runningTotal = 0;
    qint32 weekScore = 0;
    bool canCalculate = false;
    bool canDelete = false;
    QStringList weeks; // the archive's weeks, "score status items", once it is read

    // The defaulted comparison takes in a newly added field by itself; toString below has to be
    // extended by hand, or a failure would print two states that look the same.
    bool operator==(const State &) const = default;
};

// Takes the snapshot through the book's public reading methods, so two equal snapshots mean equal
// content, whatever commands led there.
State stateOf(const WeekBook &book)
{
    State state;
    for (Sheet sheet : WeekBook::Sheets) {
        const SheetData &data = book.sheet(sheet);
        // Row 0 and column 0 hold the titles, so the cells of the week start at 1. Salmon marked
        // on Tuesday of the Health sheet gives "0:2:2=Y".
        for (int row = 1; row < data.rowCount(); ++row) {
            for (int col = 1; col < data.colCount(); ++col) {
                if (!data.cell(col, row).isEmpty())
                    state.cells << QStringLiteral("%1:%2:%3=%4").arg(int(sheet)).arg(col).arg(row).arg(data.cell(col, row));
            }
        }
    }
    state.totals = book.totals()->entries();
    state.runningTotal = book.runningTotal();
    state.weekScore = book.weekScore();
    state.canCalculate = book.canCalculate();
    state.canDelete = book.canDelete();
    // readArchive takes the archive as it stands. A test that wants the stored weeks in its states
    // calls archive() before the first snapshot, otherwise later states would differ from the
    // first one just because the weeks had been read.
    if (const WeekArchive *archive = book.readArchive()) {
        for (const ArchivedWeek &week : archive->weeks()) {
            QStringList items;
            for (Sheet sheet : WeekBook::Sheets) {
                for (const ArchivedWeek::Item &item : week.itemsOf(sheet))
                    items << QStringLiteral("%1:%2:%3").arg(int(sheet)).arg(item.name).arg(item.days);
            }
            // The status is part of the text, so a week that only changes from kept to removed
            // still makes a different state.
            state.weeks << QStringLiteral("%1 %2 %3").arg(week.score).arg(int(week.status)).arg(items.join(u' '));
        }
    }
    return state;
}

// Why the archive and the weekly totals do not agree, or nothing when they do: every total after
// the undated ones stands for a kept week with its score, no two for the same, and every kept
// week has its total.
QString disagreement(const WeekBook &book)
{
    // A missing archive counts as a disagreement, so a test cannot pass here without having one.
    const WeekArchive *archive = book.readArchive();
    if (!archive)
        return QStringLiteral("no archive");
    const QStringList totals = book.totals()->entries();
    const int count = int(totals.size());
    // The undated totals are the first ones in the list. With totals 000450 and 000090 and one
    // kept week of 90, one total is undated: row 0 must give -1 and row 1 must give week 0.
    const int undated = archive->undatedCount(count);
    QSet<int> paired;
    for (int row = 0; row < count; ++row) {
        const int week = archive->weekOfTotal(row, count);
        if (row < undated) {
            if (week != -1)
                return QStringLiteral("undated total %1 has week %2").arg(row).arg(week);
            continue;
        }
        // The range is checked before at(week) is called with the number in the lines below.
        if (week < 0 || week >= archive->count())
            return QStringLiteral("total %1 has no week").arg(row);
        if (archive->at(week).status != ArchivedWeek::Status::Kept)
            return QStringLiteral("total %1 stands for week %2, which is not kept").arg(row).arg(week);
        // Compared as numbers, not as texts: the total "000090" agrees with a score of 90.
        if (NumberText::tryRead(totals.at(row)) != archive->at(week).score)
            return QStringLiteral("total %1 is not week %2's score").arg(row).arg(week);
        if (paired.contains(week))
            return QStringLiteral("week %1 has two totals").arg(week);
        paired.insert(week);
    }
    // The loop above proves that each dated total has a kept week of its own; this one proves the
    // other direction, so together they make the pairing one to one.
    for (int week = 0; week < archive->count(); ++week) {
        if (archive->at(week).status == ArchivedWeek::Status::Kept && !paired.contains(week))
            return QStringLiteral("kept week %1 has no total").arg(week);
    }
    return QString();
}

// QCOMPARE finds this overload through the namespace of State and prints its text when two states
// differ. The returned buffer is allocated by QTest::toString and released by the test library.
char *toString(const State &state)
{
    return QTest::toString(QStringLiteral("cells [%1] totals [%2] running %3 score %4 calculate %5 delete %6")
                               .arg(state.cells.join(u' '), state.totals.join(u' '))
                               .arg(state.runningTotal)
                               .arg(state.weekScore)
                               .arg(state.canCalculate)
                               .arg(state.canDelete)
                               + QStringLiteral(" weeks [%1]").arg(state.weeks.join(QStringLiteral(", "))));
}

// A week as a user keeps it: Salmon and Runner Beans on Healthy Food, 450 points from before.
void fillWeek(WeekBook &book)
{
    // Set directly on the model, past the book's commands, so the history is still empty when a
    // test starts counting changes. The running total of 540 is the sum of the two totals, 450 +
    // 90.
    book.totals()->setEntries({"000450", "000090"});
    book.setRunningTotal(540);
    // One Health mark is worth 30 points, the score of the week until a test adds or clears marks.
    book.sheet(Sheet::Health).setCell(2, 2, "Y");
    book.sheet(Sheet::Exercise).setCell(1, 1, " "); // no mark: every change leaves it as it is
    book.offerEndOfWeek();
}

using Step = std::function<void(WeekBook &)>;

} // namespace

// Lets Step and its list serve as column types for addColumn and QFETCH. The macro specialises a
// Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(QList<Step>)

class TestWeekCommands : public QObject
{
    Q_OBJECT

private slots:
    // A slot ending in _data supplies the rows for the slot of the same name without that ending.
    // The tests build their own book, so they do not depend on running in this order.
    void readingTheWeekIsNoChange();
    void undoAndRedoGoBackAndForthThroughEveryState_data();
    void undoAndRedoGoBackAndForthThroughEveryState();
    void aNewChangeAfterUndoDropsWhatCouldBeRedone();
    void typingInOneCellIsOneChange();
    void typingBackToTheOldTextLeavesNoChange();
    void aCellBeyondTheSheetIsNoChange();
    void aRefusedRemovalLeavesNoChange();
    void theArchiveAndTheTotalsAgreeAfterEveryStep_data();
    void theArchiveAndTheTotalsAgreeAfterEveryStep();
    void theArchiveIsReadOnceBesideTheTotalsBefore();
    void aChangeTheArchiveCannotFollowIsTold();
    void theLatestCalculateIsTheOneStanding();
    void changesAreNamed_data();
    void changesAreNamed();
};

// Filling, sorting the item list and showing the rows prepare or display the week; none of them
// may leave something for the user to undo.
void TestWeekCommands::readingTheWeekIsNoChange()
{
    WeekBook book;
    fillWeek(book);
    book.sortItemList(Sheet::Health);
    book.showRows();
    QCOMPARE(book.history()->count(), 0);
}

void TestWeekCommands::undoAndRedoGoBackAndForthThroughEveryState_data()
{
    const Step mark = [](WeekBook &b) { b.editCell(Sheet::Indulgence, 3, 1, "Y"); };
    // The way a mark is made by clicking: the sheet is armed, a cell selected, the sheet disarmed.
    // The three calls must add one command together, since the test expects as many commands as
    // steps.
    const Step armedMark = [](WeekBook &b) {
        b.arm(Sheet::Exercise);
        b.selectCell(Sheet::Exercise, 5, 3);
        b.disarm(Sheet::Exercise);
    };
    const Step unmark = [](WeekBook &b) { b.editCell(Sheet::Health, 2, 2, QString()); };
    const Step calculate = [](WeekBook &b) { b.calculate(); };
    const Step clear = [](WeekBook &b) { b.clearMarks(); };
    const Step removeFirst = [](WeekBook &b) { b.removeTotal(0); };
    // The row is worked out when the step runs, not when the list of steps is built. After a
    // Calculate that kept its week, the last row is that week's new total.
    const Step removeLast = [](WeekBook &b) { b.removeTotal(b.totals()->rowCount() - 1); };
    QTest::addColumn<QList<Step>>("steps");
    QTest::newRow("a week: mark, calculate, delete") << QList<Step>{mark, armedMark, calculate, clear};
    QTest::newRow("calculate, then its total removed") << QList<Step>{armedMark, calculate, removeLast, clear};
    // Removing row 0 takes away 000450 before the Calculate adds its own total, so the undo has to
    // put an entry back at the front of the list.
    QTest::newRow("an old total removed before the week ends") << QList<Step>{removeFirst, mark, calculate, clear};
    // Clearing the Health mark leaves 0 points and the Indulgence mark costs 20, so the Calculate
    // works with -20.
    QTest::newRow("a score below one, not kept") << QList<Step>{unmark, mark, calculate, clear, removeFirst};
    QTest::newRow("delete before calculate") << QList<Step>{mark, clear, armedMark, calculate};
}

// Each undo leaves the book as it was before the change, and each redo as it was after, however
// the changes follow each other.
void TestWeekCommands::undoAndRedoGoBackAndForthThroughEveryState()
{
    QFETCH(QList<Step>, steps);
    WeekBook book;
    fillWeek(book);
    // Holds one state more than there are steps: states.at(i) is the book after i steps, and
    // states.at(0) is the book before the first.
    QList<State> states{stateOf(book)};
    for (const Step &step : steps) {
        step(book);
        states << stateOf(book);
        // A step that changed nothing visible would make the comparisons after undo and redo pass
        // without proving anything.
        QCOMPARE_NE(states.last(), states.at(states.size() - 2));
    }
    QUndoStack *history = book.history();
    // One command for each step, so the loops below can count undos and redos by steps.
    QCOMPARE(history->count(), steps.size());
    for (qsizetype i = steps.size(); i > 0; --i) {
        history->undo();
        QCOMPARE(stateOf(book), states.at(i - 1));
    }
    QVERIFY(!history->canUndo());
    for (qsizetype i = 1; i <= steps.size(); ++i) {
        history->redo();
        QCOMPARE(stateOf(book), states.at(i));
    }
    // Back and forth in the middle, as a user hesitates.
    history->undo();
    // With four steps the two undos lead to index 2 and the redo to index 3. The list then holds
    // five states, so size() - 2 is 3 as well.
    history->undo();
    history->redo();
    QCOMPARE(stateOf(book), states.at(states.size() - 2));
    history->redo();
    QCOMPARE(stateOf(book), states.last());
}

// The first Calculate would have added 30 points. It is undone, a second Health mark is made, and
// the next Calculate must give 60 on top of 540, so 600 and not 630: nothing of the undone one may
// remain.
void TestWeekCommands::aNewChangeAfterUndoDropsWhatCouldBeRedone()
{
    WeekBook book;
    fillWeek(book);
    book.calculate();
    book.history()->undo();
    book.editCell(Sheet::Health, 4, 3, "Y");
    QVERIFY(!book.history()->canRedo());
    book.calculate();
    QCOMPARE(book.totals()->entries(), (QStringList{"000450", "000090", "000060"}));
    QCOMPARE(book.runningTotal(), 600);
}

// The last argument of editCell says that the text is being typed. Such edits merge while they
// stay in one cell, so three of them in Tuesday's cell and one in Wednesday's make two commands.
void TestWeekCommands::typingInOneCellIsOneChange()
{
    WeekBook book;
    for (const char *text : {"Y", "Ye", "Yes"})
        book.editCell(Sheet::Health, 2, 2, QString::fromLatin1(text), true);
    book.editCell(Sheet::Health, 3, 2, "Y", true);
    QCOMPARE(book.history()->count(), 2);
    // The merged command is named by the text it ended with. "Y" alone would have been named a
    // mark, as changesAreNamed shows, while "Yes" is an edit.
    QCOMPARE(book.history()->text(0), QStringLiteral("Edit Salmon on Tuesday"));
    book.history()->undo();
    book.history()->undo();
    QCOMPARE(book.sheet(Sheet::Health).cell(2, 2), QString());
    // One redo goes straight to "Yes"; the texts in between are not states of their own.
    book.history()->redo();
    QCOMPARE(book.sheet(Sheet::Health).cell(2, 2), QStringLiteral("Yes"));
}

// The mark is set directly, cleared by typing and typed again. The merged edit starts and ends
// with "Y", so it must vanish from the history instead of staying as an undo that does nothing.
void TestWeekCommands::typingBackToTheOldTextLeavesNoChange()
{
    WeekBook book;
    book.sheet(Sheet::Health).setCell(2, 2, "Y");
    book.editCell(Sheet::Health, 2, 2, QString(), true);
    book.editCell(Sheet::Health, 2, 2, "Y", true);
    QCOMPARE(book.history()->count(), 0);
    QCOMPARE(book.sheet(Sheet::Health).cell(2, 2), QStringLiteral("Y"));
}

// Typing on a parked sheet lands where nothing shows, saves or counts it.
void TestWeekCommands::aCellBeyondTheSheetIsNoChange()
{
    WeekBook book;
    book.editCell(Sheet::Health, SheetData::ParkedCol, SheetData::ParkedRow, "x", true);
    // The cell does take the text, although no command records it, so undo cannot bring back what
    // was there.
    QCOMPARE(book.sheet(Sheet::Health).cell(SheetData::ParkedCol, SheetData::ParkedRow), QStringLiteral("x"));
    QCOMPARE(book.history()->count(), 0);
}

// "12x" cannot be read as a number, so the removal throws. By then neither the history nor the
// list may have changed, or an undo would restore a total that never went.
void TestWeekCommands::aRefusedRemovalLeavesNoChange()
{
    WeekBook book;
    book.totals()->setEntries({"12x"});
    QVERIFY_THROWS_EXCEPTION(std::exception, book.removeTotal(0));
    QCOMPARE(book.history()->count(), 0);
    QCOMPARE(book.totals()->entries(), QStringList{"12x"});
}

void TestWeekCommands::theArchiveAndTheTotalsAgreeAfterEveryStep_data()
{
    const Step mark = [](WeekBook &b) { b.editCell(Sheet::Indulgence, 3, 1, "Y"); };
    const Step markExercise = [](WeekBook &b) { b.editCell(Sheet::Exercise, 5, 3, "Y"); };
    const Step unmark = [](WeekBook &b) { b.editCell(Sheet::Health, 2, 2, QString()); };
    const Step calculate = [](WeekBook &b) { b.calculate(); };
    const Step clear = [](WeekBook &b) { b.clearMarks(); };
    // Rows are those of fillWeek: row 0 is 000450, which has no week in the archive, and row 1 is
    // 000090, the stored week's total.
    const Step removeUndated = [](WeekBook &b) { b.removeTotal(0); };
    const Step removeArchived = [](WeekBook &b) { b.removeTotal(1); };
    const Step removeLast = [](WeekBook &b) { b.removeTotal(b.totals()->rowCount() - 1); };
    QTest::addColumn<QList<Step>>("steps");
    QTest::newRow("a week: mark, calculate, delete") << QList<Step>{mark, markExercise, calculate, clear};
    QTest::newRow("calculate, then its own total removed")
        << QList<Step>{markExercise, calculate, removeLast, clear};
    // After the stored week loses its total, the totals are 000450 and the new 000010 (30 - 20).
    // The last one must be paired with the new week, passing over the older week, which has no
    // total any more.
    QTest::newRow("an archived week's total removed, then calculate")
        << QList<Step>{removeArchived, mark, calculate, clear};
    // Here the number of undated totals drops from one to none, so each remaining row has to be
    // paired with a week.
    QTest::newRow("a total from before the archive removed")
        << QList<Step>{removeUndated, markExercise, calculate, removeLast};
    // The Calculate of -20 adds a week that is not kept and so has no total. The last total is
    // therefore still 000090, and its removal must reach the stored week rather than the newest
    // one.
    QTest::newRow("a score below one, not kept, then the last total removed")
        << QList<Step>{unmark, mark, calculate, clear, removeLast};
    // The totals grow to 450, 90, 30 and 50. Removing row 1 twice takes 90 first and then 30,
    // which has moved up into its place, so the first Calculate's week loses its total while the
    // second keeps its own.
    QTest::newRow("two weeks, the first one's total removed")
        << QList<Step>{calculate, clear, markExercise, calculate, removeArchived, removeArchived};
    QTest::newRow("delete before calculate") << QList<Step>{mark, clear, markExercise, calculate, removeUndated};
}

// Whatever the order of the changes, of their undoing and of their making again, each weekly
// total stands for its own week and every kept week has its total.
void TestWeekCommands::theArchiveAndTheTotalsAgreeAfterEveryStep()
{
    QFETCH(QList<Step>, steps);
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 13), QTime(19, 30, 5)); });
    // A failing comparison returns from the test at once. The guard puts the clock back on that
    // way out too, so the fixed time does not reach the tests that follow.
    const auto realClock = qScopeGuard([] { Clock::setNowForTesting({}); });
    // 000450 is from before the archive; 000090 is the archived week's.
    WeeksInMemory stored({week("2026-12-06 20:00:00", 90).item(Sheet::Health, "Salmon", "--W----")});
    WeekBook book;
    // The book gets a plain pointer. The store is declared before the book, so it is destroyed
    // after it.
    book.setArchiveStore(&stored);
    fillWeek(book);
    // Has the stored weeks read before the first snapshot, so they are in all states and
    // disagreement has an archive to look at.
    QVERIFY(book.archive());
    QList<State> states{stateOf(book)};
    QCOMPARE(disagreement(book), QString());
    for (const Step &step : steps) {
        step(book);
        states << stateOf(book);
        QCOMPARE(disagreement(book), QString());
    }
    QUndoStack *history = book.history();
    for (qsizetype i = steps.size(); i > 0; --i) {
        history->undo();
        QCOMPARE(stateOf(book), states.at(i - 1));
        QCOMPARE(disagreement(book), QString());
    }
    for (qsizetype i = 1; i <= steps.size(); ++i) {
        history->redo();
        QCOMPARE(stateOf(book), states.at(i));
        QCOMPARE(disagreement(book), QString());
    }
    // setIndex runs several commands in one call. With four steps it jumps to 3, 2, 1 and 0,
    // returning to 4 each time, so the pairing must also hold after jumps of every length.
    for (qsizetype back = 1; back <= steps.size(); ++back) {
        history->setIndex(int(steps.size() - back));
        QCOMPARE(stateOf(book), states.at(steps.size() - back));
        QCOMPARE(disagreement(book), QString());
        history->setIndex(int(steps.size()));
        QCOMPARE(stateOf(book), states.last());
    }
    // All the undoing and redoing works on the weeks already in memory; the store is not asked
    // again.
    QCOMPARE(stored.reads, 1);
}

// A Calculate reads none of the weeks before it; they are read when first needed, beside the
// totals as they were before the first change, and the week a Calculate archives is that
// calculation's own.
void TestWeekCommands::theArchiveIsReadOnceBesideTheTotalsBefore()
{
    // The clock has 250 milliseconds more than the week expected below, which is written to the
    // second.
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 13), QTime(19, 30, 5, 250)); });
    const auto realClock = qScopeGuard([] { Clock::setNowForTesting({}); });
    WeeksInMemory stored({week("2026-12-06 20:00:00", 90)});
    WeekBook book;
    book.setArchiveStore(&stored);
    fillWeek(book);
    // Cauliflower on Monday, a cost of 20 points beside the 30 for Salmon.
    book.editCell(Sheet::Indulgence, 1, 3, "Y");
    book.calculate(); // 30 - 20
    QCOMPARE(stored.reads, 0);
    // Before archive() is called there is one week to see; the call reads the store, and then
    // there are two. The order of these lines matters, since reading the store first would hide
    // the difference.
    QCOMPARE(book.readArchive()->count(), 1);
    const WeekArchive *archive = book.archive();
    QCOMPARE(stored.reads, 1);
    QCOMPARE(archive->count(), 2);
    ArchivedWeek made = week("2026-12-13 19:30:05", 10)
                            .item(Sheet::Health, "Salmon", "-T-----")
                            .item(Sheet::Indulgence, "Cauliflower", "M------");
    // The new week is the second in the archive and carries the next number after the stored one.
    made.number = 2;
    QCOMPARE(archive->at(1), made);
    // Three totals (450, 90, 10) beside two kept weeks leave one undated. Row 2, the last total,
    // therefore stands for week 1.
    QCOMPARE(archive->undatedCount(3), 1);
    QCOMPARE(archive->weekOfTotal(2, 3), 1);
    // Undone and made again later, it is the same week, not one of the later moment.
    book.history()->undo();
    QCOMPARE(archive->count(), 1);
    // The clock now shows the next morning. A redo that asked for the time again would archive the
    // week under 14 December and fail the comparison.
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 14), QTime(8, 0)); });
    book.history()->redo();
    QCOMPARE(archive->at(1), made);
    QCOMPARE(stored.reads, 1);
}

// A change that the archive cannot follow is told when it is made, each time it is made; while it
// stands, the totals are not those the archive stood beside.
void TestWeekCommands::aChangeTheArchiveCannotFollowIsTold()
{
    WeeksInMemory stored;
    stored.problem = QStringLiteral("Cannot open file weeks.csv: it is a folder");
    WeekBook book;
    book.setArchiveStore(&stored);
    fillWeek(book);
    // Connected after fillWeek, so only what the changes below report is counted.
    QSignalSpy told(&book, &WeekBook::archiveUnusable);
    book.calculate();
    book.removeTotal(0);
    QCOMPARE(told.count(), 2);
    QCOMPARE(told.at(0).at(0).toString(), stored.problem);
    QCOMPARE(book.archiveProblem(), stored.problem);
    // The state depends on how many such changes still stand, not on the last action: with two
    // made it holds after one undo and ends only after the second.
    QVERIFY(book.totalsChangedWithoutArchive());
    book.history()->undo();
    QVERIFY(book.totalsChangedWithoutArchive());
    book.history()->undo();
    QVERIFY(!book.totalsChangedWithoutArchive());
    // Making the removal or the Calculate again counts as making it, so redo reports the problem
    // once more. The two undos reported nothing: 2 + 0 + 1 = 3.
    book.history()->redo();
    QCOMPARE(told.count(), 3);
    // Marks are no change of the weeks behind.
    book.editCell(Sheet::Health, 3, 3, "Y");
    QCOMPARE(told.count(), 3);
}

// What a reminder asks a running program: when it last calculated, its undone Calculates aside,
// with or without an archive behind the book.
void TestWeekCommands::theLatestCalculateIsTheOneStanding()
{
    const QDateTime sunday(QDate(2026, 12, 13), QTime(19, 30, 5));
    QDateTime now = sunday;
    // The clock reads the local variable by reference, so assigning to now moves the time. The
    // guard is declared after the variable and so resets the clock before the variable is gone.
    Clock::setNowForTesting([&now] { return now; });
    const auto realClock = qScopeGuard([] { Clock::setNowForTesting({}); });
    WeekBook book;
    QCOMPARE(book.lastCalculatedAt(), std::nullopt);
    fillWeek(book);
    book.calculate();
    QCOMPARE(book.lastCalculatedAt(), std::optional<QDateTime>(sunday));
    book.clearMarks();
    book.editCell(Sheet::Health, 2, 2, "Y");
    now = sunday.addDays(1);
    book.calculate();
    QCOMPARE(book.lastCalculatedAt(), std::optional<QDateTime>(sunday.addDays(1)));
    // Takes back the second Calculate, the mark and the deletion, in that order. The first
    // Calculate is then the latest one standing.
    for (int step = 0; step < 3; ++step)
        book.history()->undo();
    QCOMPARE(book.lastCalculatedAt(), std::optional<QDateTime>(sunday));
    book.history()->undo();
    QCOMPARE(book.lastCalculatedAt(), std::nullopt);
    // Redone two days later, the Calculate must still give its first moment, not the time of the
    // redo.
    now = sunday.addDays(2);
    book.history()->redo();
    QCOMPARE(book.lastCalculatedAt(), std::optional<QDateTime>(sunday));
}

void TestWeekCommands::changesAreNamed_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("text");
    QTest::newRow("a mark") << Step([](WeekBook &b) { b.editCell(Sheet::Health, 2, 2, "Y"); })
                            << "Mark Salmon on Tuesday";
    // The mark is set directly on the sheet, so clearing it is the one command in the history.
    QTest::newRow("a mark cleared") << Step([](WeekBook &b) {
        b.sheet(Sheet::Indulgence).setCell(7, 1, "Y");
        b.editCell(Sheet::Indulgence, 7, 1, QString());
    }) << "Clear the mark of Runner Beans on Sunday";
    // A row without a title is named by its number counted from the heading row as 1, so row index
    // 12 becomes "Row 13".
    QTest::newRow("a row without a name") << Step([](WeekBook &b) { b.editCell(Sheet::Exercise, 1, 12, "Y"); })
                                          << "Mark Row 13 on Monday";
    // Only the capital "Y" is a mark. The small letter is ordinary text, so the change is called
    // an edit.
    QTest::newRow("other text") << Step([](WeekBook &b) { b.editCell(Sheet::Health, 4, 3, "y"); })
                                << "Edit Cauliflower on Thursday";
    QTest::newRow("calculate") << Step([](WeekBook &b) {
        // One Exercise mark is worth 50 points, which the command's name shows in the six-digit
        // form of the weekly totals.
        b.sheet(Sheet::Exercise).setCell(1, 1, "Y");
        b.calculate();
    }) << "Calculate (000050)";
    // The book has no marks here, yet the deletion still enters the history under its name.
    QTest::newRow("delete") << Step([](WeekBook &b) { b.clearMarks(); }) << "Delete the week's marks";
    QTest::newRow("a total removed") << Step([](WeekBook &b) {
        b.totals()->setEntries({"000090"});
        b.removeTotal(0);
    }) << "Remove the weekly total 000090";
}

// A fresh book for each row; undoText gives the name of the latest command, the one the step has
// just made.
void TestWeekCommands::changesAreNamed()
{
    QFETCH(Step, step);
    QFETCH(QString, text);
    WeekBook book;
    step(book);
    QCOMPARE(book.history()->undoText(), text);
}

// Runs with a core application only, so no display is needed. The moc output is included below
// because the test class is declared in this source file.
QTEST_GUILESS_MAIN(TestWeekCommands)
#include "tst_WeekCommands.moc"
