#include "ArchiveFile.h"

#include "model/NumberText.h"
#include "storage/DataFiles.h"
#include "storage/TextEncoding.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace ArchiveFile {

namespace {

using Status = ArchivedWeek::Status;
using Sheet = WeekBook::Sheet;

enum Column { Week, Date, Time, Score, StatusColumn, SheetColumn, Item, Monday, ColumnCount = Monday + 7 };

const std::array<QString, ColumnCount> ColumnNames{
    QStringLiteral("week"), QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("score"),
    QStringLiteral("status"), QStringLiteral("sheet"), QStringLiteral("item"), QStringLiteral("MON"),
    QStringLiteral("TUE"), QStringLiteral("WED"), QStringLiteral("THU"), QStringLiteral("FRI"),
    QStringLiteral("SAT"), QStringLiteral("SUN")};

constexpr std::array<Column, 5> RequiredColumns{Week, Date, Time, Score, StatusColumn};

const std::array<QString, 3> SheetNames{QStringLiteral("Healthy Food"), QStringLiteral("Indulgences"),
                                        QStringLiteral("Exercises")};

const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString TimeFormat = QStringLiteral("HH:mm:ss");
const QString Mark = QStringLiteral("Y");

QString statusText(Status status)
{
    switch (status) {
    case Status::Kept:
        return QStringLiteral("kept");
    case Status::NotKept:
        return QStringLiteral("not kept");
    case Status::Removed:
        return QStringLiteral("removed");
    }
    return QString();
}

std::optional<Status> statusOf(const QString &text)
{
    for (Status status : {Status::Kept, Status::NotKept, Status::Removed}) {
        if (text.compare(statusText(status), Qt::CaseInsensitive) == 0)
            return status;
    }
    return std::nullopt;
}

// A spreadsheet takes a cell that begins with one of these for a formula: a name from the
// user's lists gets an apostrophe in front, which the reader takes off again.
bool needsFormulaGuard(const QString &text)
{
    return !text.isEmpty() && QStringLiteral("=+-@'\t").contains(text.front());
}

QString guarded(const QString &text)
{
    return needsFormulaGuard(text) ? u'\'' + text : text;
}

QString unguarded(const QString &text)
{
    return text.startsWith(u'\'') ? text.mid(1) : text;
}

// A field as RFC 4180 writes it; blanks at either end are quoted too, so that no program trims them.
QByteArray fieldBytes(const QString &text)
{
    const bool quoted = text.contains(u',') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n')
        || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted)
        return text.toUtf8();
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return '"' + doubled.toUtf8() + '"';
}

void appendLine(QByteArray &out, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        out += fieldBytes(fields.at(i));
    }
    out += "\r\n";
}

QStringList weekFields(int number, const QString &date, const QString &time, const QString &score, Status status)
{
    return {QString::number(number), date, time, score, statusText(status)};
}

void appendWeek(QByteArray &out, int number, const ArchivedWeek &week)
{
    const QStringList fields = weekFields(number, week.date.toString(DateFormat), week.time.toString(TimeFormat),
                                          QString::number(week.score), week.status);
    if (week.itemCount() == 0) {
        appendLine(out, fields + QStringList(ColumnCount - fields.size(), QString()));
        return;
    }
    for (Sheet sheet : WeekBook::Sheets) {
        for (const ArchivedWeek::Item &item : week.itemsOf(sheet)) {
            QStringList line = fields;
            line << SheetNames[size_t(sheet)] << guarded(item.name);
            for (int day = 0; day < ArchivedWeek::DayCount; ++day)
                line << (ArchivedWeek::hasDay(item.days, day) ? Mark : QString());
            appendLine(out, line);
        }
    }
}

void appendUndated(QByteArray &out, int number, const QString &total)
{
    // A total edited into something else than a number is kept as it stands.
    const std::optional<qint32> score = NumberText::tryRead(total);
    const QStringList fields = weekFields(number, QString(), QString(),
                                          score ? QString::number(*score) : guarded(total), Status::Kept);
    appendLine(out, fields + QStringList(ColumnCount - fields.size(), QString()));
}

} // namespace

QByteArray header()
{
    QByteArray line;
    for (const QString &name : ColumnNames)
        line += (line.isEmpty() ? "" : ",") + name.toUtf8();
    return line + "\r\n";
}

std::optional<QByteArray> write(const QList<ArchivedWeek> &weeks)
{
    return write(QStringList(), weeks);
}

std::optional<QByteArray> write(const QStringList &undatedTotals, const QList<ArchivedWeek> &weeks)
{
    QByteArray out = header();
    int number = 0;
    for (const QString &total : undatedTotals) {
        appendUndated(out, ++number, total);
        if (out.size() > MaxFileSize)
            return std::nullopt;
    }
    for (const ArchivedWeek &week : weeks) {
        appendWeek(out, ++number, week);
        if (out.size() > MaxFileSize)
            return std::nullopt;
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
// any other line break ends the record.
struct Record
{
    int line = 0; // the line it starts on, counted from 1
    QList<QByteArray> fields;
    QString error; // why it cannot be split; then it has no fields
    bool blank = false;
    bool hasNul = false;
};

class Records
{
public:
    explicit Records(const QByteArray &bytes)
        : m_bytes(bytes)
        , m_pos(bytes.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0)
    {
    }

    bool next(Record &record);

private:
    struct Split
    {
        QList<QByteArray> fields;
        QString error;
        qsizetype end = 0; // where the record stops: its line break, or the end of the file
        int breaks = 0; // the line breaks inside its quotes
    };
    Split split(bool oneLine) const;
    bool isLineBreak(qsizetype at) const { return m_bytes.at(at) == '\r' || m_bytes.at(at) == '\n'; }
    qsizetype lineEnd(qsizetype from) const;
    // Past the line break at pos: CR LF, a lone CR and a lone LF each end one line.
    qsizetype pastLineBreak(qsizetype pos) const;

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    int m_line = 1;
};

qsizetype Records::lineEnd(qsizetype from) const
{
    while (from < m_bytes.size() && !isLineBreak(from))
        ++from;
    return from;
}

qsizetype Records::pastLineBreak(qsizetype pos) const
{
    if (pos >= m_bytes.size())
        return pos;
    return m_bytes.at(pos) == '\r' && pos + 1 < m_bytes.size() && m_bytes.at(pos + 1) == '\n' ? pos + 2 : pos + 1;
}

// The record at the current position; with oneLine, a line break inside quotes leaves the quote open.
Records::Split Records::split(bool oneLine) const
{
    Split split;
    const qsizetype size = m_bytes.size();
    qsizetype at = m_pos;
    const auto fail = [&split](const char *why, qsizetype end) {
        split.fields.clear();
        split.error = QString::fromLatin1(why);
        split.end = end;
        return split;
    };
    while (true) {
        QByteArray field;
        if (at < size && m_bytes.at(at) == '"') {
            for (++at;; ++at) {
                if (at >= size)
                    return fail("a quote is left open", size);
                const char c = m_bytes.at(at);
                if (c == '"') {
                    if (at + 1 >= size || m_bytes.at(at + 1) != '"')
                        break;
                    ++at; // a quote written twice is one quote of the text
                } else if (isLineBreak(at)) {
                    if (oneLine || at - m_pos > MaxQuotedSpan)
                        return fail("a quote is left open", at);
                    ++split.breaks;
                    if (c == '\r' && at + 1 < size && m_bytes.at(at + 1) == '\n') {
                        field += '\r';
                        ++at; // CR LF is one line break, kept in the field as it stands
                    }
                }
                field += m_bytes.at(at);
            }
            ++at; // the closing quote
            if (at < size && m_bytes.at(at) != ',' && !isLineBreak(at))
                return fail("text follows a closing quote", lineEnd(at));
        } else {
            qsizetype stop = at;
            while (stop < size && m_bytes.at(stop) != ',' && !isLineBreak(stop))
                ++stop;
            field = m_bytes.sliced(at, stop - at);
            at = stop;
        }
        split.fields.append(field);
        if (at >= size || m_bytes.at(at) != ',') {
            split.end = at;
            return split;
        }
        ++at; // the comma; one after the last field starts an empty field
    }
}

bool Records::next(Record &record)
{
    if (m_pos >= m_bytes.size())
        return false;
    Split split = this->split(false);
    // A quote that does not close properly past its line is one left open on that line: the lines
    // after it are records of their own.
    if (!split.error.isEmpty() && split.breaks > 0)
        split = this->split(true);
    record.line = m_line;
    record.fields = std::move(split.fields);
    record.error = std::move(split.error);
    record.blank = record.error.isEmpty() && split.end == m_pos;
    record.hasNul = QByteArrayView(m_bytes).sliced(m_pos, split.end - m_pos).contains('\0');
    m_line += split.breaks + 1;
    m_pos = pastLineBreak(split.end);
    return true;
}

// The fields as text; a field that is not UTF-8 is read as Windows-1252, which notUtf8 then tells.
QStringList textOf(const Record &record, bool &notUtf8)
{
    QStringList fields;
    fields.reserve(record.fields.size());
    for (const QByteArray &field : record.fields) {
        TextEncoding::Decoded decoded = TextEncoding::decode(field);
        notUtf8 = notUtf8 || decoded.encoding != Encoding::Utf8;
        fields.append(std::move(decoded.text));
    }
    return fields;
}

// A field's text quoted in a message: a long one is cut short, the message stays readable.
QString shown(const QString &text)
{
    constexpr qsizetype MaxShown = 40;
    if (text.size() <= MaxShown)
        return text;
    const qsizetype length = text.at(MaxShown - 1).isHighSurrogate() ? MaxShown - 1 : MaxShown;
    return text.left(length) + QChar(0x2026);
}

// A week's number: digits only, so that it orders the weeks and names one of them.
std::optional<int> weekNumberOf(const QString &text)
{
    const QString digits = text.trimmed();
    constexpr qsizetype MaxDigits = 9; // within an int, and far beyond any file within the bound
    if (digits.isEmpty() || digits.size() > MaxDigits
        || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return digits.toInt();
}

using ColumnMap = std::array<qsizetype, ColumnCount>; // the field of each column, -1 when absent

ColumnMap usualColumns()
{
    ColumnMap map;
    for (int c = 0; c < ColumnCount; ++c)
        map[c] = c;
    return map;
}

std::optional<Column> columnNamed(const QString &name)
{
    for (int c = 0; c < ColumnCount; ++c) {
        if (name.trimmed().compare(ColumnNames[c], Qt::CaseInsensitive) == 0)
            return Column(c);
    }
    return std::nullopt;
}

// Whether a first line can be a header at all: each of its fields names a column, or it names
// every column a week needs (beside columns of the user's). A line of a week holds at most one
// text of the user's, its item, so a fruit called "Date" never makes one.
bool looksLikeHeader(const QStringList &fields)
{
    bool allNamed = true;
    bool anyNamed = false;
    std::array<bool, ColumnCount> named{};
    for (const QString &field : fields) {
        if (field.trimmed().isEmpty())
            continue;
        const std::optional<Column> column = columnNamed(field);
        allNamed = allNamed && column.has_value();
        anyNamed = anyNamed || column.has_value();
        if (column)
            named[*column] = true;
    }
    const bool namesRequired
        = std::all_of(RequiredColumns.cbegin(), RequiredColumns.cend(), [&named](Column c) { return named[c]; });
    return (anyNamed && allNamed) || namesRequired;
}

// Where a header would put the week number: the first field that names it, or -1.
qsizetype weekFieldOf(const QStringList &header)
{
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (columnNamed(header.at(i)) == Week)
            return i;
    }
    return -1;
}

// Whether the lines after a header candidate bear it out: in more of them its week column holds a
// week number than the usual first column holds one where it does not.
bool linesBearOut(const QStringList &header, Records after)
{
    const qsizetype weekField = weekFieldOf(header);
    if (weekField == 0)
        return true; // the usual place: the header and the lines cannot disagree on it
    int agree = 0;
    int contradict = 0;
    for (Record record; after.next(record);) {
        if (record.blank || !record.error.isEmpty() || record.hasNul)
            continue;
        bool notUtf8 = false;
        const QStringList fields = textOf(record, notUtf8);
        if (weekField >= 0 && weekField < fields.size() && weekNumberOf(fields.at(weekField)))
            ++agree;
        else if (weekNumberOf(fields.value(0)))
            ++contradict;
    }
    return agree >= contradict;
}

// One line of a week, read.
struct Row
{
    int number = 0;
    ArchivedWeek head; // date, time, score and status
    std::optional<Sheet> sheet;
    ArchivedWeek::Item item;
};

bool sameHead(const ArchivedWeek &a, const ArchivedWeek &b)
{
    return a.date == b.date && a.time == b.time && a.score == b.score && a.status == b.status;
}

bool headBefore(const ArchivedWeek &a, const ArchivedWeek &b)
{
    return std::tuple(a.date, a.time, a.score, int(a.status)) < std::tuple(b.date, b.time, b.score, int(b.status));
}

// What the lines of one week number say of it; lines that disagree on its date, time, score or
// status each say another week.
struct Version
{
    ArchivedWeek week;
    QList<int> lines;
};

class Reader
{
public:
    ReadResult read(const QByteArray &bytes);

private:
    void problem(int line, const QString &reason, bool skipped = true);
    void readHeader(int line, const QStringList &fields);
    std::optional<Row> row(const QStringList &fields, QString &reason) const;
    QString field(const QStringList &fields, Column column) const;
    void take(int line, const Row &row);
    void finish();

    ReadResult m_result;
    ColumnMap m_columns = usualColumns();
    qsizetype m_fieldCount = ColumnCount;
    QString m_missing; // a required column the header lacks
    // The weeks by number: a week is its number, wherever its lines stand in the file.
    std::map<int, QList<Version>> m_weeks;
};

void Reader::problem(int line, const QString &reason, bool skipped)
{
    ++m_result.problemCount;
    if (m_result.problems.size() < MaxProblems)
        m_result.problems.append({line, reason, skipped});
}

void Reader::readHeader(int line, const QStringList &fields)
{
    m_columns.fill(-1);
    m_fieldCount = fields.size();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const std::optional<Column> column = columnNamed(fields.at(i));
        if (column && m_columns[*column] < 0)
            m_columns[*column] = i;
        else if (column)
            problem(
                line,
                QStringLiteral("the column \"%1\" is named twice; only the first was read").arg(shown(fields.at(i))),
                false);
        else if (!fields.at(i).trimmed().isEmpty())
            problem(
                line,
                QStringLiteral("the column \"%1\" is not one of Vivelta's and was not read").arg(shown(fields.at(i))),
                false);
    }
    for (Column column : RequiredColumns) {
        if (m_columns[column] < 0 && m_missing.isEmpty())
            m_missing = ColumnNames[column];
    }
}

QString Reader::field(const QStringList &fields, Column column) const
{
    const qsizetype at = m_columns[column];
    return at >= 0 && at < fields.size() ? fields.at(at) : QString();
}

std::optional<Row> Reader::row(const QStringList &fields, QString &reason) const
{
    const auto fail = [&reason](const QString &why) {
        reason = why;
        return std::nullopt;
    };
    for (qsizetype i = m_fieldCount; i < fields.size(); ++i) {
        if (!fields.at(i).isEmpty())
            return fail(QStringLiteral("it has more fields than the header"));
    }
    Row row;
    const QString week = field(fields, Week).trimmed();
    if (week.isEmpty())
        return fail(QStringLiteral("it has no week number"));
    const std::optional<int> number = weekNumberOf(week);
    if (!number)
        return fail(QStringLiteral("the week number \"%1\" is not a whole number").arg(shown(week)));
    row.number = *number;
    const QString date = field(fields, Date).trimmed();
    row.head.date = QDate::fromString(date, DateFormat);
    if (!row.head.date.isValid())
        return fail(date.isEmpty() ? QStringLiteral("it has no date")
                                   : QStringLiteral("the date \"%1\" is not YYYY-MM-DD").arg(shown(date)));
    const QString time = field(fields, Time).trimmed();
    row.head.time = QTime::fromString(time, TimeFormat);
    if (!row.head.time.isValid())
        row.head.time = QTime::fromString(time, QStringLiteral("HH:mm"));
    if (!row.head.time.isValid())
        return fail(time.isEmpty() ? QStringLiteral("it has no time")
                                   : QStringLiteral("the time \"%1\" is not HH:MM:SS").arg(shown(time)));
    const QString score = field(fields, Score).trimmed();
    bool isNumber = false;
    row.head.score = score.toInt(&isNumber, 10);
    if (!isNumber)
        return fail(QStringLiteral("the score \"%1\" is not a whole number").arg(shown(score)));
    const std::optional<Status> status = statusOf(field(fields, StatusColumn).trimmed());
    if (!status)
        return fail(QStringLiteral("the status \"%1\" is not kept, not kept or removed")
                        .arg(shown(field(fields, StatusColumn))));
    row.head.status = *status;

    const QString sheet = field(fields, SheetColumn).trimmed();
    row.item.name = unguarded(field(fields, Item));
    for (int day = 0; day < ArchivedWeek::DayCount; ++day) {
        const Column column = Column(Monday + day);
        const QString mark = field(fields, column).trimmed();
        if (mark == Mark)
            row.item.days |= ArchivedWeek::Days(1u << day);
        else if (!mark.isEmpty())
            return fail(QStringLiteral("%1 holds \"%2\", not Y or nothing").arg(ColumnNames[column], shown(mark)));
    }
    if (sheet.isEmpty()) {
        if (!row.item.name.isEmpty() || row.item.days)
            return fail(QStringLiteral("it names no sheet for its item"));
        return row;
    }
    for (Sheet which : WeekBook::Sheets) {
        if (sheet.compare(SheetNames[size_t(which)], Qt::CaseInsensitive) == 0)
            row.sheet = which;
    }
    if (!row.sheet)
        return fail(QStringLiteral("no sheet is called \"%1\"").arg(shown(sheet)));
    if (!row.item.days)
        return fail(QStringLiteral("its item has no day marked"));
    return row;
}

void Reader::take(int line, const Row &row)
{
    QList<Version> &versions = m_weeks[row.number];
    auto version = std::find_if(versions.begin(), versions.end(),
                                [&row](const Version &v) { return sameHead(v.week, row.head); });
    if (version == versions.end()) {
        versions.append({row.head, {}});
        version = versions.end() - 1;
    }
    if (row.sheet)
        version->week.itemsOf(*row.sheet).append(row.item);
    version->lines.append(line);
}

// Each week is what most of its lines say, a tie going to the earliest, so that no line order
// changes it; the lines that say otherwise are told.
void Reader::finish()
{
    QList<std::pair<int, int>> unmatched; // line, week number
    for (auto &[number, versions] : m_weeks) {
        const auto best = std::min_element(versions.cbegin(), versions.cend(), [](const Version &a, const Version &b) {
            return a.lines.size() != b.lines.size() ? a.lines.size() > b.lines.size() : headBefore(a.week, b.week);
        });
        m_result.weeks.append(best->week);
        for (auto other = versions.cbegin(); other != versions.cend(); ++other) {
            if (other == best)
                continue;
            for (const int line : other->lines)
                unmatched.append({line, number});
        }
    }
    if (unmatched.isEmpty())
        return;
    std::sort(unmatched.begin(), unmatched.end());
    m_result.problemCount += int(unmatched.size());
    for (qsizetype i = 0; i < std::min<qsizetype>(unmatched.size(), MaxProblems); ++i) {
        const auto &[line, number] = unmatched.at(i);
        m_result.problems.append(
            {line, QStringLiteral("its date, time, score or status differ from week %1's other lines").arg(number),
             true});
    }
    std::stable_sort(m_result.problems.begin(), m_result.problems.end(),
                     [](const Problem &a, const Problem &b) { return a.line < b.line; });
    m_result.problems.resize(std::min<qsizetype>(m_result.problems.size(), MaxProblems));
}

ReadResult Reader::read(const QByteArray &bytes)
{
    if (bytes.size() > MaxFileSize) {
        m_result.tooLarge = true;
        return m_result;
    }
    Records records(bytes);
    bool headerSeen = false;
    for (Record record; records.next(record);) {
        if (record.blank)
            continue;
        if (record.hasNul) {
            problem(record.line, QStringLiteral("it holds a NUL character"));
            continue;
        }
        bool notUtf8 = false;
        const QStringList fields = textOf(record, notUtf8);
        if (notUtf8)
            problem(record.line, QStringLiteral("it is not UTF-8 and was read as Windows-1252"), false);
        if (!headerSeen) {
            headerSeen = true;
            if (record.error.isEmpty() && looksLikeHeader(fields) && linesBearOut(fields, records)) {
                readHeader(record.line, fields);
                continue;
            }
            problem(record.line, QStringLiteral("the header row is missing; the columns were taken in the usual order"),
                    false);
        }
        if (!m_missing.isEmpty()) {
            problem(record.line, QStringLiteral("the header has no column \"%1\"").arg(m_missing));
            continue;
        }
        QString reason = record.error;
        const std::optional<Row> read = reason.isEmpty() ? row(fields, reason) : std::nullopt;
        if (!read) {
            problem(record.line, reason);
            continue;
        }
        take(record.line, *read);
    }
    finish();
    return m_result;
}

} // namespace

ReadResult read(const QByteArray &bytes)
{
    return Reader().read(bytes);
}

QString report(const ReadResult &result)
{
    if (result.tooLarge)
        return QStringLiteral("%1 is larger than %2 MiB and was not read.").arg(FileName).arg(MaxFileSize / (1024 * 1024));
    if (result.problemCount == 0)
        return QString();
    QStringList parts;
    for (const Problem &problem : result.problems) {
        parts << QStringLiteral("line %1%2: %3")
                     .arg(problem.line)
                     .arg(problem.skipped ? QStringLiteral(" left out") : QString(), problem.reason);
    }
    QString text = QStringLiteral("%1 is damaged: %2").arg(FileName, parts.join(QStringLiteral("; ")));
    if (result.problemCount > result.problems.size())
        text += QStringLiteral("; and %1 more").arg(result.problemCount - result.problems.size());
    return text + u'.';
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

QString report(const WeekArchive::Agreement &agreement, const QList<ArchivedWeek> &weeks)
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
        .arg(FileName, DataFiles::Totals, parts.join(QLatin1String("; ")));
}

} // namespace ArchiveFile
