#include "ArchiveFile.h"

#include "model/NumberText.h"
#include "storage/TextEncoding.h"

#include <QHash>

#include <array>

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

// The file's lines one at a time, as views into its bytes: CR LF, a lone CR and a lone LF each
// end one; a line break at the very end starts no further line.
class ByteLines
{
public:
    explicit ByteLines(const QByteArray &bytes) : m_bytes(bytes) {}

    bool next(QByteArrayView &line)
    {
        if (m_pos >= m_bytes.size())
            return false;
        qsizetype end = m_pos;
        while (end < m_bytes.size() && m_bytes.at(end) != '\r' && m_bytes.at(end) != '\n')
            ++end;
        line = QByteArrayView(m_bytes).sliced(m_pos, end - m_pos);
        m_pos = end + 1;
        if (end + 1 < m_bytes.size() && m_bytes.at(end) == '\r' && m_bytes.at(end + 1) == '\n')
            ++m_pos;
        return true;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

// The fields of one line by RFC 4180, or the reason the line cannot be split. A quoted field
// ends on its own line: no field the program writes holds a line break.
std::optional<QStringList> splitFields(const QString &line, QString &reason)
{
    QStringList fields;
    qsizetype pos = 0;
    const qsizetype end = line.size();
    while (true) {
        QString field;
        if (pos < end && line.at(pos) == u'"') {
            ++pos;
            while (true) {
                const qsizetype quote = line.indexOf(u'"', pos);
                if (quote < 0) {
                    reason = QStringLiteral("a quote is left open");
                    return std::nullopt;
                }
                field += QStringView(line).mid(pos, quote - pos);
                pos = quote + 1;
                if (pos < end && line.at(pos) == u'"') {
                    field += u'"';
                    ++pos;
                    continue;
                }
                break;
            }
            if (pos < end && line.at(pos) != u',') {
                reason = QStringLiteral("text follows a closing quote");
                return std::nullopt;
            }
        } else {
            const qsizetype comma = line.indexOf(u',', pos);
            const qsizetype stop = comma < 0 ? end : comma;
            field = line.mid(pos, stop - pos);
            pos = stop;
        }
        fields.append(field);
        if (pos >= end)
            return fields;
        ++pos; // the comma; one after the last field starts an empty field
    }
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

bool isHeader(const QStringList &fields)
{
    for (const QString &field : fields) {
        const std::optional<Column> column = columnNamed(field);
        if (column && std::find(RequiredColumns.begin(), RequiredColumns.end(), *column) != RequiredColumns.end())
            return true;
    }
    return false;
}

// One line of a week, read.
struct Row
{
    QString week;
    ArchivedWeek head; // date, time, score and status
    std::optional<Sheet> sheet;
    ArchivedWeek::Item item;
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

    ReadResult m_result;
    ColumnMap m_columns = usualColumns();
    qsizetype m_fieldCount = ColumnCount;
    QString m_missing; // a required column the header lacks
    QString m_week;    // the week number of the week being read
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
        if (column && m_columns[*column] < 0) {
            m_columns[*column] = i;
        } else if (!fields.at(i).trimmed().isEmpty()) {
            problem(line, QStringLiteral("the column \"%1\" is not one of Vivelta's and was not read").arg(fields.at(i)), false);
        }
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
    row.week = field(fields, Week).trimmed();
    if (row.week.isEmpty())
        return fail(QStringLiteral("it has no week number"));
    const QString date = field(fields, Date).trimmed();
    row.head.date = QDate::fromString(date, DateFormat);
    if (!row.head.date.isValid())
        return fail(date.isEmpty() ? QStringLiteral("it has no date")
                                   : QStringLiteral("the date \"%1\" is not YYYY-MM-DD").arg(date));
    const QString time = field(fields, Time).trimmed();
    row.head.time = QTime::fromString(time, TimeFormat);
    if (!row.head.time.isValid())
        row.head.time = QTime::fromString(time, QStringLiteral("HH:mm"));
    if (!row.head.time.isValid())
        return fail(time.isEmpty() ? QStringLiteral("it has no time")
                                   : QStringLiteral("the time \"%1\" is not HH:MM:SS").arg(time));
    const QString score = field(fields, Score).trimmed();
    bool isNumber = false;
    row.head.score = score.toInt(&isNumber, 10);
    if (!isNumber)
        return fail(QStringLiteral("the score \"%1\" is not a whole number").arg(score));
    const std::optional<Status> status = statusOf(field(fields, StatusColumn).trimmed());
    if (!status)
        return fail(QStringLiteral("the status \"%1\" is not kept, not kept or removed")
                        .arg(field(fields, StatusColumn)));
    row.head.status = *status;

    const QString sheet = field(fields, SheetColumn).trimmed();
    row.item.name = unguarded(field(fields, Item));
    for (int day = 0; day < ArchivedWeek::DayCount; ++day) {
        const Column column = Column(Monday + day);
        const QString mark = field(fields, column).trimmed();
        if (mark == Mark)
            row.item.days |= ArchivedWeek::Days(1u << day);
        else if (!mark.isEmpty())
            return fail(QStringLiteral("%1 holds \"%2\", not Y or nothing").arg(ColumnNames[column], mark));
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
        return fail(QStringLiteral("no sheet is called \"%1\"").arg(sheet));
    if (!row.item.days)
        return fail(QStringLiteral("its item has no day marked"));
    return row;
}

void Reader::take(int line, const Row &row)
{
    QList<ArchivedWeek> &weeks = m_result.weeks;
    if (weeks.isEmpty() || row.week != m_week) {
        m_week = row.week;
        weeks.append(row.head);
    } else {
        const ArchivedWeek &week = weeks.constLast();
        if (week.date != row.head.date || week.time != row.head.time || week.score != row.head.score
            || week.status != row.head.status) {
            problem(line, QStringLiteral("its date, time, score or status differ from week %1's first line").arg(m_week));
            return;
        }
    }
    if (row.sheet)
        weeks.last().itemsOf(*row.sheet).append(row.item);
}

ReadResult Reader::read(const QByteArray &bytes)
{
    if (bytes.size() > MaxFileSize) {
        m_result.tooLarge = true;
        return m_result;
    }
    ByteLines lines(bytes);
    QByteArrayView bytesOfLine;
    bool headerSeen = false;
    for (int number = 1; lines.next(bytesOfLine); ++number) {
        if (number == 1 && bytesOfLine.startsWith("\xEF\xBB\xBF"))
            bytesOfLine = bytesOfLine.sliced(3); // the byte-order mark some spreadsheets write first
        if (bytesOfLine.isEmpty())
            continue;
        const TextEncoding::Decoded decoded = TextEncoding::decode(bytesOfLine.toByteArray());
        if (decoded.encoding != Encoding::Utf8)
            problem(number, QStringLiteral("it is not UTF-8 and was read as Windows-1252"), false);
        if (decoded.text.contains(QChar(0))) {
            problem(number, QStringLiteral("it holds a NUL character"));
            continue;
        }
        QString reason;
        const std::optional<QStringList> fields = splitFields(decoded.text, reason);
        if (!headerSeen) {
            headerSeen = true;
            if (fields && isHeader(*fields)) {
                readHeader(number, *fields);
                continue;
            }
            problem(number, QStringLiteral("the header row is missing; the columns were taken in the usual order"),
                    false);
        }
        if (!m_missing.isEmpty()) {
            problem(number, QStringLiteral("the header has no column \"%1\"").arg(m_missing));
            continue;
        }
        std::optional<Row> read = fields ? row(*fields, reason) : std::nullopt;
        if (!read) {
            problem(number, reason);
            continue;
        }
        take(number, *read);
    }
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

} // namespace ArchiveFile
