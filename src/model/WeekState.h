#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>

#include <array>
#include <optional>

class SheetData;
class WeekBook;

// The week as it stands, as much as a reminder needs of it: the marks of each sheet on each day,
// the marks as Calculate counts them, and the latest Calculate known. A running program tells it
// to a later start through the second-start channel, as lines of text (answerText()).
struct WeekState
{
    static constexpr int DayCount = 7;
    // By WeekBook::Sheet; Monday first. Marks in the day columns of the item rows.
    std::array<std::array<int, DayCount>, 3> dayMarks{};
    // By WeekBook::Sheet: every mark, title cells too, as Calculate counts them.
    std::array<int, 3> marks{};
    std::optional<QDateTime> calculatedAt;

    // The marks of all three sheets on the day: 0 is Monday, 6 Sunday.
    int marksOn(int day) const;
    int markCount() const;
    // The week score Calculate would give now.
    qint32 score() const;
    // Whether the latest Calculate fell on or after the day.
    bool calculatedSince(const QDate &day) const;

    static WeekState ofSheets(const SheetData &health, const SheetData &indulgences, const SheetData &exercises);
    // The book's sheets, and the latest Calculate its run made (none when it made none).
    static WeekState ofBook(const WeekBook &book, const std::optional<QDateTime> &calculatedAt);
    // The later of the two Calculates.
    void addCalculation(const std::optional<QDateTime> &at);

    // One line a sheet ("health", "indulgence", "exercise", then the seven days' marks and the
    // sheet's marks), then "calculated" and the latest Calculate's local time when there is one.
    QByteArray answerText() const;
    // Nothing for a text that breaks that layout in any way.
    static std::optional<WeekState> fromAnswerText(const QByteArray &text);

    bool operator==(const WeekState &) const = default;
};
