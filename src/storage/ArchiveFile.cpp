#include "ArchiveFile.h"

#include "model/NumberText.h"
#include "model/WeekScore.h"
#include "storage/DataFiles.h"
#include "storage/TextEncoding.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace ArchiveFile {

namespace {

using Status = ArchivedWeek::Status;
using Sheet = WeekBook::Sheet;

enum Column {
    Week,
    Date,
    Time,
    Score,
    StatusColumn,
    SheetColumn,
    Item,
    Monday,
    Sunday = Monday + 6,
    FirstSheetTotal, // each sheet's points, then its marks
    ColumnCount = FirstSheetTotal + 6
};

constexpr Column pointsColumn(Sheet sheet)
{
    return Column(FirstSheetTotal + 2 * int(sheet));
}

constexpr Column marksColumn(Sheet sheet)
{
    return Column(FirstSheetTotal + 2 * int(sheet) + 1);
}

const std::array<QByteArray, ColumnCount> ColumnNames{
    "week", "date", "time", "score", "status", "sheet", "item", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN",
    "Healthy Food points", "Healthy Food marks", "Indulgences points", "Indulgences marks", "Exercises points",
    "Exercises marks"};

const std::array<QByteArray, 3> SheetNames{"Healthy Food", "Indulgences", "Exercises"};

// What one kind of file holds: its columns in the order they are written, those without which a
// line means nothing, and whether its lines are weeks (with a number, a date...) or items.
struct Layout
{
    enum Kind { ItemLines, Years, Items };

    QVarLengthArray<Column, ColumnCount> columns;
    QVarLengthArray<Column, 5> required;
    Kind kind;
};

const Layout &itemLinesLayout() // weeks.csv and the export
{
    static const Layout layout{{Week, Date, Time, Score, StatusColumn, SheetColumn, Item, Monday, Column(Monday + 1),
                                Column(Monday + 2), Column(Monday + 3), Column(Monday + 4), Column(Monday + 5), Sunday},
                               {Week, Date, Time, Score, StatusColumn},
                               Layout::ItemLines};
    return layout;
}

const Layout &yearLayout()
{
    static const Layout layout{{Week, Date, Time, Score, StatusColumn, pointsColumn(Sheet::Health),
                                marksColumn(Sheet::Health), pointsColumn(Sheet::Indulgence),
                                marksColumn(Sheet::Indulgence), pointsColumn(Sheet::Exercise),
                                marksColumn(Sheet::Exercise)},
                               {Week, Date, Time, Score, StatusColumn},
                               Layout::Years};
    return layout;
}

const Layout &itemsLayout()
{
    static const Layout layout{{SheetColumn, Item, Monday, Column(Monday + 1), Column(Monday + 2), Column(Monday + 3),
                                Column(Monday + 4), Column(Monday + 5), Sunday},
                               {SheetColumn, Item},
                               Layout::Items};
    return layout;
}

const char *statusText(Status status)
{
    switch (status) {
    case Status::Kept:
        return "kept";
    case Status::NotKept:
        return "not kept";
    case Status::Removed:
        return "removed";
    }
    return "";
}

// Writing: every field is appended as bytes to the one buffer of the file.

void appendNumber(QByteArray &out, qint64 number)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *at = end;
    const bool negative = number < 0;
    quint64 rest = negative ? 0 - quint64(number) : quint64(number);
    do {
        *--at = char('0' + rest % 10);
        rest /= 10;
    } while (rest);
    if (negative)
        *--at = '-';
    out.append(at, end - at);
}

void appendDigits(QByteArray &out, int number, int width)
{
    char digits[8];
    for (int i = width - 1; i >= 0; --i, number /= 10)
        digits[i] = char('0' + number % 10);
    out.append(digits, width);
}

// Three numbers of two digits (the first of firstWidth) with a separator: 2026-12-13, 19:30:05.
void appendParts(QByteArray &out, int first, int firstWidth, char separator, int second, int third)
{
    appendDigits(out, first, firstWidth);
    out.append(separator);
    appendDigits(out, second, 2);
    out.append(separator);
    appendDigits(out, third, 2);
}

void appendDate(QByteArray &out, const QDate &date)
{
    if (date.isValid())
        appendParts(out, date.year(), 4, '-', date.month(), date.day());
}

void appendTime(QByteArray &out, const QTime &time)
{
    if (time.isValid())
        appendParts(out, time.hour(), 2, ':', time.minute(), time.second());
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A spreadsheet takes a cell that begins with one of these for a formula: a name from the
// user's lists gets an apostrophe in front, which the reader takes off again.
bool needsFormulaGuard(const QString &text)
{
    return !text.isEmpty() && QStringLiteral("=+-@'\t").contains(text.front());
}

// A text field as RFC 4180 writes it; blanks at either end are quoted too, so that no program
// trims them.
void appendText(QByteArray &out, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const qsizetype prefix = needsFormulaGuard(text) ? 1 : 0;
    bool quoted = !text.isEmpty() && ((!prefix && text.front().isSpace()) || text.back().isSpace());
    for (qsizetype i = 0; i < bytes.size() && !quoted; ++i) {
        const char c = bytes[i];
        quoted = c == ',' || c == '"' || c == '\r' || c == '\n';
    }
    if (!quoted) {
        if (prefix)
            out.append('\'');
        out.append(bytes);
        return;
    }
    out.append('"');
    if (prefix)
        out.append('\'');
    for (const char c : bytes) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

void appendHeader(QByteArray &out, const Layout &layout)
{
    for (qsizetype i = 0; i < layout.columns.size(); ++i) {
        if (i > 0)
            out += ',';
        out += ColumnNames[layout.columns[i]];
    }
    out += "\r\n";
}

void appendHead(QByteArray &out, int number, const ArchivedWeek &week)
{
    appendNumber(out, number);
    out.append(',');
    appendDate(out, week.date);
    out.append(',');
    appendTime(out, week.time);
    out.append(',');
    appendNumber(out, week.score);
    out.append(',');
    out.append(QByteArrayView(statusText(week.status)));
}

// The day fields of an item line, line end included, for each set of days: the file's most
// repeated text, made once.
const QByteArray &dayFields(ArchivedWeek::Days days)
{
    static const std::array<QByteArray, 128> fields = [] {
        std::array<QByteArray, 128> all;
        for (int set = 0; set < 128; ++set) {
            for (int day = 0; day < ArchivedWeek::DayCount; ++day)
                all[size_t(set)] += ArchivedWeek::hasDay(ArchivedWeek::Days(set), day) ? ",Y" : ",";
            all[size_t(set)] += "\r\n";
        }
        return all;
    }();
    return fields[days & 0x7f];
}

// A line is made in a buffer of its own and added to the file at once: a call into the toolkit a
// line rather than one a field (bench/README.md, the export).
using Line = QVarLengthArray<char, 512>;

void appendLine(Line &line, QByteArrayView bytes)
{
    line.append(bytes.data(), bytes.size());
}

// A name as RFC 4180 writes it, as appendText() does, without a copy for a name of ASCII alone.
void appendName(Line &line, const QString &name)
{
    const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const bool plain = ascii && !needsFormulaGuard(name) && !name.isEmpty() && !name.front().isSpace()
        && !name.back().isSpace()
        && std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; });
    if (!plain) {
        QByteArray text;
        appendText(text, name);
        appendLine(line, text);
        return;
    }
    for (const QChar c : name)
        line.append(char(c.unicode()));
}

// An item's fields after its week's, line end included.
void appendItem(Line &line, Sheet sheet, const ArchivedWeek::Item &item)
{
    appendLine(line, SheetNames[size_t(sheet)]);
    line.append(',');
    appendName(line, item.name);
    appendLine(line, dayFields(item.days));
}

void appendItemLines(QByteArray &out, int number, const ArchivedWeek &week)
{
    QByteArray head;
    appendHead(head, number, week);
    if (week.itemCount() == 0) {
        out.append(head);
        out.append(",,,,,,,,,\r\n");
        return;
    }
    head.append(',');
    Line line;
    for (Sheet sheet : WeekBook::Sheets) {
        for (const ArchivedWeek::Item &item : week.itemsOf(sheet)) {
            line.clear();
            appendLine(line, head);
            appendItem(line, sheet, item);
            out.append(line.constData(), line.size());
        }
    }
}

void appendWeekRow(QByteArray &out, int number, const ArchivedWeek &week)
{
    appendHead(out, number, week);
    const std::optional<ArchivedWeek::Marks> marks = week.sheetMarks();
    for (Sheet sheet : WeekBook::Sheets) {
        if (!marks) {
            out += ",,";
            continue;
        }
        out += ',';
        appendNumber(out, sheetPoints(sheet, marks->at(size_t(sheet))));
        out += ',';
        appendNumber(out, marks->at(size_t(sheet)));
    }
    out += "\r\n";
}

// A total of the list written as an undated week: a total edited into something else than a
// number is kept as it stands.
void appendUndatedHead(QByteArray &out, int number, const QString &total)
{
    appendNumber(out, number);
    out += ",,,";
    if (const std::optional<qint32> score = NumberText::tryRead(total))
        appendNumber(out, *score);
    else
        appendText(out, total);
    out += ",kept";
}

} // namespace

QByteArray header()
{
    QByteArray line;
    appendHeader(line, itemLinesLayout());
    return line;
}

std::optional<QByteArray> write(const QList<ArchivedWeek> &weeks)
{
    const std::optional<QByteArray> bytes = write(QStringList(), weeks);
    return bytes && bytes->size() <= MaxFileSize ? bytes : std::nullopt;
}

std::optional<QByteArray> write(const QStringList &undatedTotals, const QList<ArchivedWeek> &weeks)
{
    QByteArray out = header();
    qsizetype lines = undatedTotals.size();
    for (const ArchivedWeek &week : weeks)
        lines += std::max(1, week.itemCount());
    out.reserve(std::min<qint64>(lines * 80, MaxExportSize));
    int number = 0;
    for (const QString &total : undatedTotals) {
        appendUndatedHead(out, ++number, total);
        out += ",,,,,,,,,\r\n";
    }
    for (const ArchivedWeek &week : weeks) {
        appendItemLines(out, ++number, week);
        if (out.size() > MaxExportSize)
            return std::nullopt;
    }
    return out;
}

QByteArray writeWeekly(const QStringList &undatedTotals, const QList<ArchivedWeek> &weeks)
{
    QByteArray out;
    appendHeader(out, yearLayout());
    int number = 0;
    for (const QString &total : undatedTotals) {
        appendUndatedHead(out, ++number, total);
        out += ",,,,,,\r\n";
    }
    for (const ArchivedWeek &week : weeks)
        appendWeekRow(out, ++number, week);
    return out;
}

QByteArray writeYear(const QList<ArchivedWeek> &weeks)
{
    QByteArray out;
    appendHeader(out, yearLayout());
    for (const ArchivedWeek &week : weeks)
        appendWeekRow(out, week.number, week);
    return out;
}

QByteArray writeItems(const ArchivedWeek &week)
{
    QByteArray out;
    appendHeader(out, itemsLayout());
    Line line;
    for (Sheet sheet : WeekBook::Sheets) {
        for (const ArchivedWeek::Item &item : week.itemsOf(sheet)) {
            line.clear();
            appendItem(line, sheet, item);
            out.append(line.constData(), line.size());
        }
    }
    return out;
}

namespace {

// A record that goes on past a line break inside quotes ends within this many bytes: a field the
// program writes is a short name, one edited in a spreadsheet a few lines of text. Past it the
// quote is taken as left open, so that one stray quote cannot swallow the rest of the file.
constexpr qsizetype MaxQuotedSpan = 64 * 1024;

const QByteArray ByteOrderMark = "\xEF\xBB\xBF"; // what some spreadsheets write first

// One record of the file, split into its fields by RFC 4180: a quoted field may hold line breaks,
// any other line break ends the record. The fields are views of the file's bytes, but for a
// quoted field with quotes written twice, which is kept apart.
struct Record
{
    int line = 0; // the line it starts on, counted from 1
    QVarLengthArray<QByteArrayView, ColumnCount> fields;
    std::vector<QByteArray> unquoted;
    const char *error = nullptr; // why it cannot be split; then it has no fields
    bool blank = false;
    bool hasNul = false;
};

class Records
{
public:
    explicit Records(const QByteArray &bytes)
        : m_bytes(bytes)
        , m_size(bytes.size())
        , m_pos(bytes.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0)
    {
    }

    bool next(Record &record);

private:
    // Splits the record at the current position; with oneLine, a line break inside quotes leaves
    // the quote open. Where the record stops (its line break, or the end of the file) goes to end,
    // the line breaks inside its quotes to breaks.
    bool split(Record &record, bool oneLine, qsizetype &end, int &breaks) const;
    bool isLineBreak(qsizetype at) const { return m_bytes[at] == '\r' || m_bytes[at] == '\n'; }
    qsizetype lineEnd(qsizetype from) const;
    // Past the line break at pos: CR LF, a lone CR and a lone LF each end one line.
    qsizetype pastLineBreak(qsizetype pos) const;

    const QByteArray &m_bytes;
    const qsizetype m_size;
    qsizetype m_pos = 0;
    int m_line = 1;
};

qsizetype Records::lineEnd(qsizetype from) const
{
    while (from < m_size && !isLineBreak(from))
        ++from;
    return from;
}

qsizetype Records::pastLineBreak(qsizetype pos) const
{
    if (pos >= m_size)
        return pos;
    return m_bytes[pos] == '\r' && pos + 1 < m_size && m_bytes[pos + 1] == '\n' ? pos + 2 : pos + 1;
}

bool Records::split(Record &record, bool oneLine, qsizetype &end, int &breaks) const
{
    record.fields.clear();
    record.unquoted.clear();
    record.error = nullptr;
    breaks = 0;
    const char *data = m_bytes.constData();
    qsizetype at = m_pos;
    const auto fail = [&](const char *why, qsizetype stop) {
        record.fields.clear();
        record.unquoted.clear();
        record.error = why;
        end = stop;
        return false;
    };
    while (true) {
        if (at < m_size && data[at] == '"') {
            const qsizetype start = ++at;
            bool doubled = false;
            for (;; ++at) {
                if (at >= m_size)
                    return fail("a quote is left open", m_size);
                const char c = data[at];
                if (c == '"') {
                    if (at + 1 >= m_size || data[at + 1] != '"')
                        break;
                    doubled = true;
                    ++at; // a quote written twice is one quote of the text
                } else if (c == '\r' || c == '\n') {
                    if (oneLine || at - m_pos > MaxQuotedSpan)
                        return fail("a quote is left open", at);
                    ++breaks;
                    if (c == '\r' && at + 1 < m_size && data[at + 1] == '\n')
                        ++at; // CR LF is one line break, kept in the field as it stands
                }
            }
            const QByteArrayView inside(data + start, at - start);
            if (doubled) {
                QByteArray &text = record.unquoted.emplace_back();
                text.reserve(inside.size());
                for (qsizetype i = 0; i < inside.size(); ++i) {
                    text += inside[i];
                    if (inside[i] == '"')
                        ++i;
                }
                record.fields.append(QByteArrayView(text));
            } else {
                record.fields.append(inside);
            }
            ++at; // the closing quote
            if (at < m_size && data[at] != ',' && !isLineBreak(at))
                return fail("text follows a closing quote", lineEnd(at));
        } else {
            qsizetype stop = at;
            while (stop < m_size && data[stop] != ',' && data[stop] != '\r' && data[stop] != '\n')
                ++stop;
            record.fields.append(QByteArrayView(data + at, stop - at));
            at = stop;
        }
        if (at >= m_size || data[at] != ',') {
            end = at;
            return true;
        }
        ++at; // the comma; one after the last field starts an empty field
    }
}

bool Records::next(Record &record)
{
    if (m_pos >= m_size)
        return false;
    qsizetype end = 0;
    int breaks = 0;
    // A quote that does not close properly past its line is one left open on that line: the lines
    // after it are records of their own.
    if (!split(record, false, end, breaks) && breaks > 0)
        split(record, true, end, breaks);
    record.line = m_line;
    record.blank = !record.error && end == m_pos;
    record.hasNul = QByteArrayView(m_bytes).sliced(m_pos, end - m_pos).contains('\0');
    m_line += breaks + 1;
    m_pos = pastLineBreak(end);
    return true;
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The same word in any letter case: the fixed words are ASCII.
bool sameWord(QByteArrayView text, QByteArrayView word)
{
    if (text.size() != word.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (lowered(text[i]) != lowered(word[i]))
            return false;
    }
    return true;
}

bool isAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
}

// A field as text: UTF-8, or Windows-1252 when it is not.
QString textOf(QByteArrayView field)
{
    if (isAscii(field))
        return QString::fromLatin1(field);
    if (field.isValidUtf8())
        return QString::fromUtf8(field);
    return TextEncoding::decode(field.toByteArray()).text;
}

// A field's text quoted in a message: a long one is cut short, the message stays readable.
QString shown(QByteArrayView field)
{
    constexpr qsizetype MaxShown = 40;
    const QString text = textOf(field);
    if (text.size() <= MaxShown)
        return text;
    const qsizetype length = text.at(MaxShown - 1).isHighSurrogate() ? MaxShown - 1 : MaxShown;
    return text.left(length) + QChar(0x2026);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits only, of at most ten: within 32 bits once a sign is taken into account.
std::optional<qint64> magnitudeOf(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Digits only, within 32 bits.
std::optional<int> digitsOf(QByteArrayView text)
{
    const std::optional<qint64> value = magnitudeOf(text);
    if (!value || *value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return int(*value);
}

// A whole number as the score holds it: a sign, then digits, within 32 bits.
std::optional<qint32> scoreOf(QByteArrayView text)
{
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+'))
        text = text.sliced(1);
    const std::optional<qint64> magnitude = magnitudeOf(text);
    if (!magnitude)
        return std::nullopt;
    const qint64 value = negative ? -*magnitude : *magnitude;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

int twoDigits(const char *at)
{
    return (at[0] - '0') * 10 + (at[1] - '0');
}

bool hasDigitsAt(QByteArrayView text, std::initializer_list<int> places)
{
    return std::all_of(places.begin(), places.end(), [&text](int i) { return isDigit(text[i]); });
}

// YYYY-MM-DD, read at its fixed places; its year goes to year.
QDate dateOf(QByteArrayView text, int &year)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !hasDigitsAt(text, {0, 1, 2, 3, 5, 6, 8, 9}))
        return QDate();
    year = twoDigits(text.data()) * 100 + twoDigits(text.data() + 2);
    return QDate(year, twoDigits(text.data() + 5), twoDigits(text.data() + 8));
}

// HH:MM:SS, or HH:MM as a spreadsheet may shorten it.
QTime timeOf(QByteArrayView text)
{
    if ((text.size() != 8 && text.size() != 5) || text[2] != ':' || !hasDigitsAt(text, {0, 1, 3, 4}))
        return QTime();
    int seconds = 0;
    if (text.size() == 8) {
        if (text[5] != ':' || !hasDigitsAt(text, {6, 7}))
            return QTime();
        seconds = twoDigits(text.data() + 6);
    }
    const int hour = twoDigits(text.data());
    const int minute = twoDigits(text.data() + 3);
    return QTime::isValid(hour, minute, seconds) ? QTime(hour, minute, seconds) : QTime();
}

std::optional<Status> statusOf(QByteArrayView text)
{
    for (Status status : {Status::Kept, Status::NotKept, Status::Removed}) {
        if (sameWord(text, statusText(status)))
            return status;
    }
    return std::nullopt;
}

std::optional<Sheet> sheetOf(QByteArrayView text)
{
    for (Sheet sheet : WeekBook::Sheets) {
        if (sameWord(text, SheetNames[size_t(sheet)]))
            return sheet;
    }
    return std::nullopt;
}

QString unguarded(QString text)
{
    if (text.startsWith(u'\''))
        text.remove(0, 1);
    return text;
}

using ColumnMap = std::array<qsizetype, ColumnCount>; // the field of each column, -1 when absent

std::optional<Column> columnNamed(const Layout &layout, QByteArrayView name)
{
    name = trimmed(name);
    for (const Column c : layout.columns) {
        if (sameWord(name, ColumnNames[c]))
            return c;
    }
    return std::nullopt;
}

// One line of a file, read: a week's head and, in weeks.csv, one of its items.
struct Row
{
    int number = 0;
    ArchivedWeek head; // date, time, score, status, and the marks of a year's row
    std::optional<Sheet> sheet;
    ArchivedWeek::Item item;
};

bool sameHead(const ArchivedWeek &a, const ArchivedWeek &b)
{
    return a.date == b.date && a.time == b.time && a.score == b.score && a.status == b.status && a.marks == b.marks;
}

bool headBefore(const ArchivedWeek &a, const ArchivedWeek &b)
{
    const auto marks = [](const ArchivedWeek &w) { return w.marks.value_or(ArchivedWeek::Marks{-1, -1, -1}); };
    return std::tuple(a.date, a.time, a.score, int(a.status), marks(a))
        < std::tuple(b.date, b.time, b.score, int(b.status), marks(b));
}

// What the lines of one week number say of it; lines that disagree on its date, time, score or
// status (or marks) each say another week. The versions of one number are chained, latest first.
struct Version
{
    ArchivedWeek week;
    int firstLine = 0;
    QList<int> otherLines; // most weeks of a year's file have one line
    int lineCount = 0;
    qsizetype earlier = -1; // the version of the same number before this one
};

// Reads the lines of one file of a layout: its header, then each line into a row, or a problem.
class Reader
{
public:
    explicit Reader(const Layout &layout, int year = 0)
        : m_layout(layout)
        , m_year(year)
    {
        for (int c = 0; c < ColumnCount; ++c)
            m_columns[c] = -1;
        for (qsizetype i = 0; i < layout.columns.size(); ++i)
            m_columns[layout.columns[i]] = i;
        m_fieldCount = layout.columns.size();
    }

    // Reads every line; take gets each sound row with its line number.
    template<typename Take> void readLines(const QByteArray &bytes, Take take);
    void problem(int line, const QString &reason, bool skipped = true);
    void finishWeeks(ReadResult &result);
    void take(int line, const Row &row);

    QList<Problem> problems;
    int problemCount = 0;

private:
    bool isUsualHeader(const Record &record) const;
    bool looksLikeHeader(const Record &record) const;
    qsizetype weekFieldOf(const Record &header) const;
    bool linesBearOut(const Record &header, Records after) const;
    void readHeader(const Record &record);
    QByteArrayView field(const Record &record, Column column) const
    {
        const qsizetype at = m_columns[column];
        return at >= 0 && at < record.fields.size() ? record.fields[at] : QByteArrayView();
    }
    bool row(const Record &record, Row &row, QString &reason) const;
    bool head(const Record &record, Row &row, QString &reason) const;
    bool item(const Record &record, Row &row, QString &reason) const;
    bool marks(const Record &record, Row &row, QString &reason) const;

    const Layout &m_layout;
    const int m_year;
    ColumnMap m_columns;
    qsizetype m_fieldCount;
    QByteArray m_missing; // a required column the header lacks
    // The weeks by number: a week is its number, wherever its lines stand in the file.
    QList<Version> m_versions;
    QHash<int, qsizetype> m_latestVersion;
};

void Reader::problem(int line, const QString &reason, bool skipped)
{
    ++problemCount;
    if (problems.size() < MaxProblems)
        problems.append({line, reason, skipped});
}

bool Reader::isUsualHeader(const Record &record) const
{
    if (record.error || record.fields.size() != m_layout.columns.size())
        return false;
    for (qsizetype i = 0; i < record.fields.size(); ++i) {
        if (record.fields[i] != ColumnNames[m_layout.columns[i]])
            return false;
    }
    return true;
}

// Whether a first line can be a header at all: each of its fields names a column, or it names
// every column a line needs (beside columns of the user's). A line holds at most one text of the
// user's, its item, so a fruit called "Date" never makes one.
bool Reader::looksLikeHeader(const Record &record) const
{
    bool allNamed = true;
    bool anyNamed = false;
    std::array<bool, ColumnCount> named{};
    for (const QByteArrayView field : record.fields) {
        if (trimmed(field).isEmpty())
            continue;
        const std::optional<Column> column = columnNamed(m_layout, field);
        allNamed = allNamed && column.has_value();
        anyNamed = anyNamed || column.has_value();
        if (column)
            named[*column] = true;
    }
    const bool namesRequired = std::all_of(m_layout.required.cbegin(), m_layout.required.cend(),
                                           [&named](Column c) { return named[c]; });
    return (anyNamed && allNamed) || namesRequired;
}

// Where a header would put the week number: the first field that names it, or -1.
qsizetype Reader::weekFieldOf(const Record &header) const
{
    for (qsizetype i = 0; i < header.fields.size(); ++i) {
        if (columnNamed(m_layout, header.fields[i]) == Week)
            return i;
    }
    return -1;
}

// Whether the lines after a header candidate bear it out: in more of them its week column holds a
// week number than the usual first column holds one where it does not.
bool Reader::linesBearOut(const Record &header, Records after) const
{
    const qsizetype weekField = weekFieldOf(header);
    if (m_layout.kind == Layout::Items || weekField == 0)
        return true; // the usual place: the header and the lines cannot disagree on it
    int agree = 0;
    int contradict = 0;
    for (Record record; after.next(record);) {
        if (record.blank || record.error || record.hasNul)
            continue;
        if (weekField >= 0 && weekField < record.fields.size() && digitsOf(trimmed(record.fields[weekField])))
            ++agree;
        else if (!record.fields.isEmpty() && digitsOf(trimmed(record.fields[0])))
            ++contradict;
    }
    return agree >= contradict;
}

void Reader::readHeader(const Record &record)
{
    m_columns.fill(-1);
    m_fieldCount = record.fields.size();
    for (qsizetype i = 0; i < record.fields.size(); ++i) {
        const QByteArrayView name = record.fields[i];
        const std::optional<Column> column = columnNamed(m_layout, name);
        if (column && m_columns[*column] < 0)
            m_columns[*column] = i;
        else if (column)
            problem(record.line,
                    QStringLiteral("the column \"%1\" is named twice; only the first was read").arg(shown(name)), false);
        else if (!trimmed(name).isEmpty())
            problem(record.line,
                    QStringLiteral("the column \"%1\" is not one of Vivelta's and was not read").arg(shown(name)),
                    false);
    }
    for (Column column : m_layout.required) {
        if (m_columns[column] < 0 && m_missing.isEmpty())
            m_missing = ColumnNames[column];
    }
}

bool Reader::head(const Record &record, Row &row, QString &reason) const
{
    const QByteArrayView week = trimmed(field(record, Week));
    if (week.isEmpty())
        return reason = QStringLiteral("it has no week number"), false;
    const std::optional<int> number = digitsOf(week);
    if (!number)
        return reason = QStringLiteral("the week number \"%1\" is not a whole number").arg(shown(week)), false;
    row.number = *number;
    const QByteArrayView date = trimmed(field(record, Date));
    int year = 0;
    row.head.date = dateOf(date, year);
    if (!row.head.date.isValid())
        return reason = date.isEmpty() ? QStringLiteral("it has no date")
                                       : QStringLiteral("the date \"%1\" is not YYYY-MM-DD").arg(shown(date)),
               false;
    if (m_year && year != m_year)
        return reason = QStringLiteral("its date %1 is not in %2").arg(shown(date)).arg(m_year), false;
    const QByteArrayView time = trimmed(field(record, Time));
    row.head.time = timeOf(time);
    if (!row.head.time.isValid())
        return reason = time.isEmpty() ? QStringLiteral("it has no time")
                                       : QStringLiteral("the time \"%1\" is not HH:MM:SS").arg(shown(time)),
               false;
    const QByteArrayView score = trimmed(field(record, Score));
    const std::optional<qint32> points = scoreOf(score);
    if (!points)
        return reason = QStringLiteral("the score \"%1\" is not a whole number").arg(shown(score)), false;
    row.head.score = *points;
    const std::optional<Status> status = statusOf(trimmed(field(record, StatusColumn)));
    if (!status)
        return reason = QStringLiteral("the status \"%1\" is not kept, not kept or removed")
                            .arg(shown(field(record, StatusColumn))),
               false;
    row.head.status = *status;
    return true;
}

bool Reader::item(const Record &record, Row &row, QString &reason) const
{
    const QByteArrayView sheet = trimmed(field(record, SheetColumn));
    const QByteArrayView name = field(record, Item);
    for (int day = 0; day < ArchivedWeek::DayCount; ++day) {
        const Column column = Column(Monday + day);
        const QByteArrayView value = field(record, column);
        if (value.isEmpty())
            continue; // most days of an item
        const QByteArrayView mark = trimmed(value);
        if (mark.size() == 1 && mark[0] == 'Y')
            row.item.days |= ArchivedWeek::Days(1u << day);
        else if (!mark.isEmpty())
            return reason = QStringLiteral("%1 holds \"%2\", not Y or nothing")
                                .arg(QString::fromLatin1(ColumnNames[column]), shown(mark)),
                   false;
    }
    if (sheet.isEmpty()) {
        if (!unguarded(textOf(name)).isEmpty() || row.item.days || m_layout.kind == Layout::Items)
            return reason = QStringLiteral("it names no sheet for its item"), false;
        return true;
    }
    row.sheet = sheetOf(sheet);
    if (!row.sheet)
        return reason = QStringLiteral("no sheet is called \"%1\"").arg(shown(sheet)), false;
    if (!row.item.days)
        return reason = QStringLiteral("its item has no day marked"), false;
    row.item.name = unguarded(textOf(name));
    return true;
}

// A year's row: each sheet's marks, all three or none given; the points beside them follow from
// the marks and are not read.
bool Reader::marks(const Record &record, Row &row, QString &reason) const
{
    ArchivedWeek::Marks marks{};
    bool any = false;
    for (Sheet sheet : WeekBook::Sheets) {
        const QByteArrayView text = trimmed(field(record, marksColumn(sheet)));
        if (text.isEmpty())
            continue;
        const std::optional<int> count = digitsOf(text);
        if (!count)
            return reason = QStringLiteral("%1 holds \"%2\", not a whole number")
                                .arg(QString::fromLatin1(ColumnNames[marksColumn(sheet)]), shown(text)),
                   false;
        marks[size_t(sheet)] = *count;
        any = true;
    }
    if (any)
        row.head.marks = marks;
    // The items are in the week's file, or nowhere: only a week known to have no marks has none.
    row.head.itemsUnread = !any || marks != ArchivedWeek::Marks{};
    return true;
}

bool Reader::row(const Record &record, Row &row, QString &reason) const
{
    for (qsizetype i = m_fieldCount; i < record.fields.size(); ++i) {
        if (!record.fields[i].isEmpty())
            return reason = QStringLiteral("it has more fields than the header"), false;
    }
    switch (m_layout.kind) {
    case Layout::ItemLines:
        return head(record, row, reason) && item(record, row, reason);
    case Layout::Years:
        return head(record, row, reason) && marks(record, row, reason);
    case Layout::Items:
        return item(record, row, reason);
    }
    return false;
}

template<typename Take> void Reader::readLines(const QByteArray &bytes, Take take)
{
    // About a line in 40 bytes: the versions are not moved as they grow.
    if (m_layout.kind == Layout::Years)
        m_versions.reserve(bytes.size() / 40 + 1);
    Records records(bytes);
    bool headerSeen = false;
    for (Record record; records.next(record);) {
        if (record.blank)
            continue;
        if (record.hasNul) {
            problem(record.line, QStringLiteral("it holds a NUL character"));
            continue;
        }
        const bool notUtf8 = std::any_of(record.fields.cbegin(), record.fields.cend(),
                                         [](QByteArrayView f) { return !isAscii(f) && !f.isValidUtf8(); });
        if (notUtf8)
            problem(record.line, QStringLiteral("it is not UTF-8 and was read as Windows-1252"), false);
        if (!headerSeen) {
            headerSeen = true;
            // The header as the program writes it, in every file of a week: nothing to work out.
            if (isUsualHeader(record))
                continue;
            if (!record.error && looksLikeHeader(record) && linesBearOut(record, records)) {
                readHeader(record);
                continue;
            }
            problem(record.line, QStringLiteral("the header row is missing; the columns were taken in the usual order"),
                    false);
        }
        if (!m_missing.isEmpty()) {
            problem(record.line, QStringLiteral("the header has no column \"%1\"").arg(QString::fromLatin1(m_missing)));
            continue;
        }
        QString reason = record.error ? QString::fromLatin1(record.error) : QString();
        Row read;
        if (!reason.isEmpty() || !row(record, read, reason)) {
            problem(record.line, reason);
            continue;
        }
        take(record.line, read);
    }
}

void Reader::take(int line, const Row &row)
{
    auto latest = m_latestVersion.find(row.number);
    qsizetype at = latest == m_latestVersion.end() ? -1 : *latest;
    while (at >= 0 && !sameHead(m_versions.at(at).week, row.head))
        at = m_versions.at(at).earlier;
    if (at < 0) {
        Version &version = m_versions.emplace_back();
        version.week = row.head;
        version.week.number = m_year ? row.number : 0;
        version.firstLine = line;
        version.earlier = latest == m_latestVersion.end() ? -1 : *latest;
        at = m_versions.size() - 1;
        m_latestVersion.insert(row.number, at);
    } else {
        m_versions[at].otherLines.append(line);
    }
    Version &version = m_versions[at];
    ++version.lineCount;
    if (row.sheet)
        version.week.itemsOf(*row.sheet).append(row.item);
}

// Each week is what most of its lines say, a tie going to the earliest, so that no line order
// changes it; the lines that say otherwise are told.
void Reader::finishWeeks(ReadResult &result)
{
    QList<int> numbers = m_latestVersion.keys();
    std::sort(numbers.begin(), numbers.end());
    QList<std::pair<int, int>> unmatched; // line, week number
    result.weeks.reserve(numbers.size());
    for (const int number : std::as_const(numbers)) {
        qsizetype best = m_latestVersion.value(number);
        for (qsizetype at = m_versions.at(best).earlier; at >= 0; at = m_versions.at(at).earlier) {
            const Version &a = m_versions.at(at);
            const Version &b = m_versions.at(best);
            if (a.lineCount != b.lineCount ? a.lineCount > b.lineCount : headBefore(a.week, b.week))
                best = at;
        }
        for (qsizetype at = m_latestVersion.value(number); at >= 0; at = m_versions.at(at).earlier) {
            if (at == best)
                continue;
            unmatched.append({m_versions.at(at).firstLine, number});
            for (const int line : m_versions.at(at).otherLines)
                unmatched.append({line, number});
        }
        result.weeks.append(std::move(m_versions[best].week));
    }
    result.problems = problems;
    result.problemCount = problemCount;
    if (unmatched.isEmpty())
        return;
    std::sort(unmatched.begin(), unmatched.end());
    result.problemCount += int(unmatched.size());
    for (qsizetype i = 0; i < std::min<qsizetype>(unmatched.size(), MaxProblems); ++i) {
        const auto &[line, number] = unmatched.at(i);
        result.problems.append(
            {line, QStringLiteral("its date, time, score or status differ from week %1's other lines").arg(number),
             true});
    }
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const Problem &a, const Problem &b) { return a.line < b.line; });
    result.problems.resize(std::min<qsizetype>(result.problems.size(), MaxProblems));
}

ReadResult readWeeks(const QByteArray &bytes, const Layout &layout, int year)
{
    Reader reader(layout, year);
    reader.readLines(bytes, [&reader](int line, const Row &row) { reader.take(line, row); });
    ReadResult result;
    reader.finishWeeks(result);
    return result;
}

} // namespace

ReadResult read(const QByteArray &bytes)
{
    if (bytes.size() > MaxFileSize) {
        ReadResult result;
        result.tooLarge = true;
        return result;
    }
    return readWeeks(bytes, itemLinesLayout(), 0);
}

ReadResult readYear(const QByteArray &bytes, int year)
{
    return readWeeks(bytes, yearLayout(), year);
}

ItemsResult readItems(const QByteArray &bytes)
{
    Reader reader(itemsLayout());
    ItemsResult result;
    reader.readLines(bytes, [&result](int, const Row &row) { result.items[size_t(*row.sheet)].append(row.item); });
    result.problems = reader.problems;
    result.problemCount = reader.problemCount;
    return result;
}

QList<ArchivedWeek> merge(QList<ArchivedWeek> single, QList<ArchivedWeek> years)
{
    QSet<std::pair<int, int>> inYears; // year and number
    if (!single.isEmpty()) {
        for (const ArchivedWeek &week : std::as_const(years))
            inYears.insert({week.date.year(), week.number});
    }
    QList<ArchivedWeek> weeks = std::move(years);
    for (qsizetype i = 0; i < single.size(); ++i) {
        single[i].number = int(i + 1);
        if (!inYears.contains({single[i].date.year(), single[i].number}))
            weeks.append(single[i]);
    }
    const auto before = [](const ArchivedWeek &a, const ArchivedWeek &b) {
        return std::tuple(a.number, a.date, a.time) < std::tuple(b.number, b.date, b.time);
    };
    // The years come in order, and so do their weeks, but where a clock was set back.
    if (!std::is_sorted(weeks.cbegin(), weeks.cend(), before))
        std::stable_sort(weeks.begin(), weeks.end(), before);
    return weeks;
}

namespace {

QString reportOf(const QList<Problem> &problems, int problemCount, const QString &file)
{
    if (problemCount == 0)
        return QString();
    QStringList parts;
    for (const Problem &problem : problems) {
        parts << QStringLiteral("line %1%2: %3")
                     .arg(problem.line)
                     .arg(problem.skipped ? QStringLiteral(" left out") : QString(), problem.reason);
    }
    QString text = QStringLiteral("%1 is damaged: %2").arg(file, parts.join(QStringLiteral("; ")));
    if (problemCount > problems.size())
        text += QStringLiteral("; and %1 more").arg(problemCount - problems.size());
    return text + u'.';
}

} // namespace

QString report(const ReadResult &result, const QString &file)
{
    if (result.tooLarge)
        return QStringLiteral("%1 is larger than %2 MiB and was not read.").arg(file).arg(MaxFileSize / (1024 * 1024));
    return reportOf(result.problems, result.problemCount, file);
}

QString report(const ItemsResult &result, const QString &file)
{
    return reportOf(result.problems, result.problemCount, file);
}

namespace {

// The first few of a list, the rest counted.
QString listed(const QStringList &items)
{
    constexpr qsizetype MaxListed = 5;
    QString text = items.mid(0, MaxListed).join(QLatin1String(", "));
    if (items.size() > MaxListed)
        text += QStringLiteral(" and %1 more").arg(items.size() - MaxListed);
    return text;
}

} // namespace

QString report(const WeekArchive::Agreement &agreement, const QList<ArchivedWeek> &weeks, const QString &archive)
{
    if (agreement.isAgreed())
        return QString();
    QStringList parts;
    if (const qsizetype count = agreement.weeksWithoutTotal.size()) {
        QStringList when;
        for (const int index : agreement.weeksWithoutTotal)
            when << weeks.at(index).calculatedAt().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        parts << (count == 1
                      ? QStringLiteral("%1 week kept in it has no weekly total that is certainly its own (%2)")
                      : QStringLiteral("%1 weeks kept in it have no weekly total that is certainly their own (%2)"))
                     .arg(count)
                     .arg(listed(when));
    }
    if (const qsizetype count = agreement.totalsWithoutWeek.size()) {
        QStringList lines;
        for (const int row : agreement.totalsWithoutWeek)
            lines << QString::number(row + 1);
        parts << (count == 1 ? QStringLiteral("%1 weekly total has no week in it (line %2 of %3)")
                             : QStringLiteral("%1 weekly totals have no week in it (lines %2 of %3)"))
                     .arg(count)
                     .arg(listed(lines), DataFiles::Totals);
    }
    return QStringLiteral("%1 and %2 do not agree: %3. Neither was changed for it, and deleting such a total marks "
                          "no week removed.")
        .arg(archive, DataFiles::Totals, parts.join(QLatin1String("; ")));
}

} // namespace ArchiveFile
