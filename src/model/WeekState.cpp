/*
 * Counts the marks of the week's three sheets and carries the result between two runs of the
 * program as plain text. ofSheets() and ofBook() fill a state, whose calculation time
 * addCalculation() can then move later. answerText() and fromAnswerText() write and strictly read
 * one layout, so a change to either needs the same change in the other.
 */
#include "WeekState.h"

#include "SheetData.h"
#include "SheetShape.h"
#include "WeekBook.h"
#include "WeekScore.h"

#include <QList>

#include <algorithm>

namespace {

// In the order of the counts' first index; the writer and the reader both go by it.
const char *const SheetWords[] = {"health", "indulgence", "exercise"};
const QByteArray CalculatedWord = "calculated";
const QString TimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// No sheet holds more cells than this, so no count may be larger.
constexpr int MaxCount = SheetData::MaxRows * SheetData::MaxCols;

// A sheet too short or too narrow for the item rows and day columns is counted as far as it goes,
// and a day without a column stays at 0.
std::array<int, WeekState::DayCount> dayMarksOf(const SheetData &sheet)
{
    std::array<int, WeekState::DayCount> days{};
    const int lastRow = std::min(sheet.rowCount() - 1, SheetShape::LastItemRow);
    for (int day = 0; day < WeekState::DayCount; ++day) {
        const int col = SheetShape::FirstDayCol + day;
        if (col >= sheet.colCount())
            break;
        for (int row = SheetShape::FirstItemRow; row <= lastRow; ++row) {
            if (isMark(sheet.cell(col, row)))
                ++days[size_t(day)];
        }
    }
    return days;
}

// Gives nothing rather than 0 for a bad word, so the reader can tell a broken text from a day
// without marks.
std::optional<int> countOf(const QByteArray &word)
{
    bool ok = false;
    const int count = word.toInt(&ok);
    // Digits only: no sign, no blank, no other base.
    if (!ok || word.isEmpty() || word.size() > 9 || count > MaxCount
        || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return count;
}

} // namespace

int WeekState::marksOn(int day) const
{
    int count = 0;
    for (const auto &days : dayMarks)
        count += days[size_t(day)];
    return count;
}

int WeekState::markCount() const
{
    return marks[0] + marks[1] + marks[2];
}

// With 4, 2 and 1 marks: 120 - 40 + 50 = 130.
qint32 WeekState::score() const
{
    return HealthPointsPerMark * marks[0] + IndulgencePointsPerMark * marks[1] + ExercisePointsPerMark * marks[2];
}

bool WeekState::calculatedSince(const QDate &day) const
{
    return calculatedAt && calculatedAt->date() >= day;
}

WeekState WeekState::ofSheets(const SheetData &health, const SheetData &indulgences, const SheetData &exercises)
{
    WeekState state;
    const SheetData *sheets[] = {&health, &indulgences, &exercises};
    for (size_t i = 0; i < 3; ++i) {
        state.dayMarks[i] = dayMarksOf(*sheets[i]);
        // The :: reaches the free function, which the member of the same name hides here. It
        // counts title cells too, so this can exceed the sum of the seven days.
        state.marks[i] = ::markCount(*sheets[i]);
    }
    return state;
}

WeekState WeekState::ofBook(const WeekBook &book, const std::optional<QDateTime> &calculatedAt)
{
    using Sheet = WeekBook::Sheet;
    WeekState state = ofSheets(book.sheet(Sheet::Health), book.sheet(Sheet::Indulgence), book.sheet(Sheet::Exercise));
    state.calculatedAt = calculatedAt;
    return state;
}

void WeekState::addCalculation(const std::optional<QDateTime> &at)
{
    // A missing time leaves a known one in place.
    if (at && (!calculatedAt || *at > *calculatedAt))
        calculatedAt = at;
}

QByteArray WeekState::answerText() const
{
    QByteArray text;
    for (size_t i = 0; i < 3; ++i) {
        text += SheetWords[i];
        for (int count : dayMarks[i])
            text += ' ' + QByteArray::number(count);
        text += ' ' + QByteArray::number(marks[i]) + '\n';
    }
    if (calculatedAt)
        text += CalculatedWord + ' ' + calculatedAt->toString(TimeFormat).toLatin1() + '\n';
    return text;
}

std::optional<WeekState> WeekState::fromAnswerText(const QByteArray &text)
{
    // A text cut short could end inside a number, 12 read as 1; the closing line break shows that
    // the last line is whole.
    if (!text.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    if (lines.size() != 3 && lines.size() != 4)
        return std::nullopt;
    WeekState state;
    for (size_t i = 0; i < 3; ++i) {
        const QList<QByteArray> words = lines.at(qsizetype(i)).split(' ');
        // Nine words: the sheet's own, seven days and the total. A doubled blank makes an empty
        // word and so fails.
        if (words.size() != DayCount + 2 || words.front() != SheetWords[i])
            return std::nullopt;
        // The round past the last day, day 7, reads the ninth word into the sheet's total.
        for (int day = 0; day <= DayCount; ++day) {
            const std::optional<int> count = countOf(words.at(day + 1));
            if (!count)
                return std::nullopt;
            (day < DayCount ? state.dayMarks[i][size_t(day)] : state.marks[i]) = *count;
        }
    }
    if (lines.size() == 4) {
        const QList<QByteArray> words = lines.at(3).split(' ');
        if (words.size() != 2 || words.front() != CalculatedWord)
            return std::nullopt;
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(words.at(1)), TimeFormat);
        if (!at.isValid())
            return std::nullopt;
        state.calculatedAt = at;
    }
    return state;
}
