/*
 * Checks how a week's marks are counted, scored and carried as text. Three SheetData grids or a
 * WeekBook give a WeekState, which holds counts per sheet and day, a total per sheet and an
 * optional time of calculation. answerText() writes these as lines, and fromAnswerText() reads
 * them back or gives nullopt. The text is tested both ways, byte for byte and with malformed
 * input; the last test merges several calculation times into one state.
 */
#include "model/SheetData.h"
#include "model/WeekBook.h"
#include "model/WeekState.h"

#include <QTest>

class tst_WeekState : public QObject
{
    Q_OBJECT

private slots:
    void countsMarksByDayInTheItemRows();
    void answerTextGoesBothWays();
    void answerTextIsExact();
    void strangeAnswersAreRefused_data();
    void strangeAnswersAreRefused();
    void laterCalculationCounts();
};

// Days are the day columns of the item rows; the week's marks are every mark, as Calculate counts.
void tst_WeekState::countsMarksByDayInTheItemRows()
{
    // Cells go by column, then row: column 0 and row 0 hold titles, columns 1 to 7 are Monday to
    // Sunday.
    SheetData health(8, 101);
    health.setCell(1, 1, QStringLiteral("Y")); // Monday
    health.setCell(3, 1, QStringLiteral("Y")); // Wednesday
    health.setCell(3, 100, QStringLiteral("Y")); // Wednesday, the last item row
    health.setCell(0, 5, QStringLiteral("Y")); // a row title: counted, on no day
    health.setCell(7, 0, QStringLiteral("Y")); // the title row: counted, on no day
    health.setCell(4, 2, QStringLiteral("y")); // no mark
    health.setCell(5, 2, QStringLiteral("Y ")); // no mark
    SheetData indulgences(8, 101);
    indulgences.setCell(7, 4, QStringLiteral("Y"));
    SheetData exercises(8, 3); // rows beyond its count are none of its
    exercises.setCell(3, 2, QStringLiteral("Y"));
    exercises.setCell(3, 50, QStringLiteral("Y"));

    const WeekState state = WeekState::ofSheets(health, indulgences, exercises);
    // Column c is counted at index c - 1: Wednesday's column 3 gives index 2, with its marks in
    // rows 1 and 100.
    QCOMPARE(state.dayMarks[0], (std::array<int, 7>{1, 0, 2, 0, 0, 0, 0}));
    QCOMPARE(state.dayMarks[1], (std::array<int, 7>{0, 0, 0, 0, 0, 0, 1}));
    QCOMPARE(state.dayMarks[2], (std::array<int, 7>{0, 0, 1, 0, 0, 0, 0}));
    // Health's total is 5 though its days add up to 3, as the two title marks count in the total
    // alone.
    QCOMPARE(state.marks, (std::array<int, 3>{5, 1, 1}));
    QCOMPARE(state.marksOn(2), 3);
    QCOMPARE(state.marksOn(6), 1);
    QCOMPARE(state.markCount(), 7);
    QCOMPARE(state.score(), 5 * 30 - 20 + 50);
}

void tst_WeekState::answerTextGoesBothWays()
{
    WeekBook book;
    book.showRows();
    book.editCell(WeekBook::Sheet::Exercise, 2, 3, QStringLiteral("Y"));
    const WeekState state = WeekState::ofBook(book, QDateTime(QDate(2026, 12, 20), QTime(20, 10, 5)));
    QCOMPARE(WeekState::fromAnswerText(state.answerText()), std::optional<WeekState>(state));
    // A week without a calculation must come back with no time at all.
    const WeekState uncalculated = WeekState::ofBook(book, std::nullopt);
    QCOMPARE(WeekState::fromAnswerText(uncalculated.answerText()), std::optional<WeekState>(uncalculated));
}

void tst_WeekState::answerTextIsExact()
{
    WeekState state;
    state.dayMarks[0][1] = 2;
    // Totals stand apart from the day counts, here 3 against 2 and 12 against 0; the text gives
    // both as they are, the total in eighth place.
    state.marks = {3, 0, 12};
    state.calculatedAt = QDateTime(QDate(2026, 12, 20), QTime(9, 5, 0));
    QCOMPARE(state.answerText(),
             QByteArray("health 0 2 0 0 0 0 0 3\n"
                        "indulgence 0 0 0 0 0 0 0 0\n"
                        "exercise 0 0 0 0 0 0 0 12\n"
                        "calculated 2026-12-20T09:05:00\n"));
}

void tst_WeekState::strangeAnswersAreRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray sheets = "health 0 0 0 0 0 0 0 0\nindulgence 0 0 0 0 0 0 0 0\nexercise 0 0 0 0 0 0 0 0\n";
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("no last line end") << sheets.chopped(1);
    QTest::newRow("a sheet missing") << sheets.left(sheets.indexOf("exercise"));
    QTest::newRow("sheets out of order") << QByteArray("indulgence 0 0 0 0 0 0 0 0\nhealth 0 0 0 0 0 0 0 0\n"
                                                       "exercise 0 0 0 0 0 0 0 0\n");
    QTest::newRow("a day missing") << QByteArray("health 0 0 0 0 0 0 0\nindulgence 0 0 0 0 0 0 0 0\n"
                                                 "exercise 0 0 0 0 0 0 0 0\n");
    QTest::newRow("negative") << QByteArray("health -1 0 0 0 0 0 0 0\nindulgence 0 0 0 0 0 0 0 0\n"
                                            "exercise 0 0 0 0 0 0 0 0\n");
    // Day and total agree, so the plus sign is the only flaw; many number parsers would accept it.
    QTest::newRow("signed") << QByteArray("health +1 0 0 0 0 0 0 1\nindulgence 0 0 0 0 0 0 0 0\n"
                                          "exercise 0 0 0 0 0 0 0 0\n");
    QTest::newRow("more than a sheet holds") << QByteArray("health 0 0 0 0 0 0 0 1000001\nindulgence 0 0 0 0 0 0 0 0\n"
                                                           "exercise 0 0 0 0 0 0 0 0\n");
    // Split at single blanks this still gives eight fields, the first one empty, so counting
    // fields alone would not catch it.
    QTest::newRow("two blanks") << QByteArray("health  0 0 0 0 0 0 0\nindulgence 0 0 0 0 0 0 0 0\n"
                                              "exercise 0 0 0 0 0 0 0 0\n");
    QTest::newRow("not a time") << sheets + "calculated yesterday\n";
    QTest::newRow("a line more") << sheets + "calculated 2026-12-20T09:05:00\nmore\n";
    QTest::newRow("another word") << sheets + "eaten 2026-12-20T09:05:00\n";
}

void tst_WeekState::strangeAnswersAreRefused()
{
    QFETCH(QByteArray, text);
    QCOMPARE(WeekState::fromAnswerText(text), std::nullopt);
}

void tst_WeekState::laterCalculationCounts()
{
    const QDateTime sunday(QDate(2026, 12, 20), QTime(20, 0));
    WeekState state;
    state.addCalculation(std::nullopt);
    QCOMPARE(state.calculatedAt, std::nullopt);
    state.addCalculation(sunday.addDays(-7));
    state.addCalculation(sunday);
    // Added last but a minute earlier, so it must not replace the latest time.
    state.addCalculation(sunday.addSecs(-60));
    QCOMPARE(state.calculatedAt, std::optional<QDateTime>(sunday));
    // The day itself is included: 20:00 on the 20th counts since the 20th, not since the 21st.
    QVERIFY(state.calculatedSince(sunday.date()));
    QVERIFY(!state.calculatedSince(sunday.date().addDays(1)));
}

// Runs under QCoreApplication, without a display. The moc include is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(tst_WeekState)
#include "tst_WeekState.moc"
