#include "storage/SheetFile.h"

#include "model/SheetData.h"
#include "model/AppError.h"
#include "storage/DataFolder.h"
#include "model/NumberText.h"
#include "model/TextLines.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

namespace {

// Codes 1 to 32 separate fields; in UTF-8 and Windows-1252 alike they are the same characters.
bool isBlank(char16_t c)
{
    return c >= 1 && c <= 32;
}

bool needsQuotes(QStringView cell)
{
    for (const QChar c : cell) {
        if (isBlank(c.unicode()) || c == u'"' || c == u',')
            return true;
    }
    return false;
}

const char16_t *skipBlanks(const char16_t *p, const char16_t *end)
{
    while (p != end && isBlank(*p))
        ++p;
    return p;
}

std::array<QString, 128> makeOneCharacterStrings()
{
    std::array<QString, 128> strings;
    for (char16_t c = 0; c < strings.size(); ++c)
        strings[c] = QString(QChar(c));
    return strings;
}

// One string for each character below 128, shared by every field of that one character. Made
// apart, so that the lookup, once a cell, stays a load and a test.
const std::array<QString, 128> &oneCharacterStrings()
{
    static const std::array<QString, 128> strings = makeOneCharacterStrings();
    return strings;
}

// A field as a cell keeps it. Fields of one character ("Y", a space, a letter) are most of a sheet;
// each of them shares one string instead of a copy per cell.
void setField(QString &field, QStringView text)
{
    if (text.size() == 1 && text.front().unicode() < 128)
        field = oneCharacterStrings()[text.front().unicode()];
    else if (!text.isEmpty())
        field = text.toString();
}

// Reads the quoted field that starts at the opening quote at p; returns the position after it.
const char16_t *readQuotedField(const char16_t *p, const char16_t *end, QString &field)
{
    const QStringView rest(p + 1, end);
    qsizetype quote = rest.indexOf(u'"');
    // Nearly every quoted field holds no quote of its own: it is taken whole, not character by
    // character.
    if (quote < 0 || quote + 1 >= rest.size() || rest[quote + 1] != u'"') {
        // Without a closing quote the field runs to the end of the line.
        if (quote < 0) {
            setField(field, rest);
            return end;
        }
        setField(field, rest.left(quote));
        return rest.utf16() + quote + 1;
    }
    QString text;
    text.reserve(rest.size());
    qsizetype i = 0;
    for (;;) {
        if (quote < 0) {
            text += rest.mid(i);
            i = rest.size();
            break;
        }
        text += rest.mid(i, quote - i);
        if (quote + 1 < rest.size() && rest[quote + 1] == u'"') {
            text += u'"';
            i = quote + 2;
            quote = rest.indexOf(u'"', i);
            continue;
        }
        i = quote + 1;
        break;
    }
    setField(field, text);
    return rest.utf16() + i;
}

const char16_t *readPlainField(const char16_t *p, const char16_t *end, QString &field)
{
    const char16_t *const start = p;
    while (p != end && *p != u',' && !isBlank(*p))
        ++p;
    setField(field, QStringView(start, p));
    return p;
}

// The fields of a row line into `fields`, at most `limit` of them: a sheet drops those beyond its
// columns, so they are not even made. An empty field is an empty text.
void readFields(QStringView line, QStringList &fields, qsizetype limit)
{
    fields.clear();
    const char16_t *const end = line.utf16() + line.size();
    const char16_t *p = skipBlanks(line.utf16(), end);
    while (p != end && fields.size() < limit) {
        QString &field = fields.emplace_back();
        p = *p == u'"' ? readQuotedField(p, end, field) : readPlainField(p, end, field);
        p = skipBlanks(p, end);
        if (p != end && *p == u',')
            p = skipBlanks(p + 1, end);
    }
}

// The most a cell can take as a field: every character doubled, and the quotes.
qsizetype fieldBound(QStringView cell)
{
    return 2 * cell.size() + 2;
}

// Writes a cell as a field at `out`, which has room for fieldBound; returns the end.
QChar *writeField(QChar *out, QStringView cell)
{
    // A mark ("Y") or nothing: most of a sheet.
    if (cell.size() <= 1) {
        if (cell.isEmpty())
            return out;
        if (!needsQuotes(cell)) {
            *out = cell.front();
            return out + 1;
        }
    }
    if (!needsQuotes(cell)) {
        std::copy(cell.begin(), cell.end(), out);
        return out + cell.size();
    }
    *out++ = u'"';
    for (const QChar c : cell) {
        if (c == u'"')
            *out++ = u'"';
        *out++ = c;
    }
    *out++ = u'"';
    return out;
}

QChar *writeText(QChar *out, QStringView text)
{
    std::copy(text.begin(), text.end(), out);
    return out + text.size();
}

AppError outOfBounds(qsizetype index)
{
    return AppError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

AppError countTooLarge(const QString &what, qint32 count, const QString &fileName, int limit)
{
    const QString where = fileName.isEmpty() ? QString() : QStringLiteral(" in %1").arg(fileName);
    return AppError(QStringLiteral("%1 count %2%3 is larger than a sheet can hold (%4)")
                        .arg(what, QString::number(count), where, QString::number(limit)));
}

// Fields is only the room the row's fields are read into, kept from row to row.
void readRowLine(SheetData &sheet, int row, QStringView line, QStringList &fields)
{
    readFields(line, fields, sheet.colCount());
    // An empty field reads as one space; the cells past the last field are emptied.
    const QString &space = oneCharacterStrings()[' '];
    for (QString &field : fields) {
        if (field.isEmpty())
            field = space;
    }
    sheet.setRowCells(row, fields);
}

// Loads a sheet from its lines, which nextLine(QStringView &) hands out one by one until there
// are no more: the counts, then a row line a row.
template<typename NextLine>
void loadSheet(SheetData &sheet, NextLine nextLine, const QString &fileName)
{
    QStringView line;
    if (!nextLine(line))
        throw outOfBounds(0);
    const qint32 rows = textToNumber(line.toString());
    // Impossible counts are refused before anything is set, so a hostile file changes nothing
    // and cannot make the sheet, or the next save, enormous.
    if (rows > SheetData::MaxRows)
        throw countTooLarge(QStringLiteral("Row"), rows, fileName, SheetData::MaxRows);
    const bool hasCols = nextLine(line);
    const QString colsLine = hasCols ? line.toString() : QString();
    if (hasCols) {
        const auto cols = NumberText::tryRead(colsLine);
        if (cols && *cols > SheetData::MaxCols)
            throw countTooLarge(QStringLiteral("Column"), *cols, fileName, SheetData::MaxCols);
    }
    sheet.setRowCount(rows);
    if (!hasCols)
        throw outOfBounds(1);
    sheet.setColCount(textToNumber(colsLine));
    QStringList fields;
    fields.reserve(sheet.colCount());
    for (int r = 0; r < sheet.rowCount(); ++r) {
        if (!nextLine(line))
            throw outOfBounds(qsizetype(r) + 2);
        readRowLine(sheet, r, line, fields);
    }
}

// Loads the sheet straight from a file's text, its lines taken as views into it.
void loadSheetText(SheetData &sheet, const QString &fileText, const QString &fileName)
{
    const QStringView text = TextLines::beforeNul(fileText);
    qsizetype at = 0;
    loadSheet(sheet, [&](QStringView &line) { return TextLines::nextLine(text, at, line); }, fileName);
}

} // namespace

QString fieldText(const QString &cell)
{
    QString text(fieldBound(cell), Qt::Uninitialized);
    text.truncate(writeField(text.data(), cell) - text.constData());
    return text;
}

QStringList parseRowLine(const QString &line)
{
    QStringList fields;
    fields.reserve(8); // a week sheet's row
    readFields(line, fields, std::numeric_limits<qsizetype>::max());
    return fields;
}

QString sheetFileText(const SheetData &sheet)
{
    const QLatin1StringView lineEnd("\r\n");
    const int cols = sheet.colCount();
    const int rows = sheet.rowCount();
    const QString counts = numberToText(rows) + lineEnd + numberToText(cols) + lineEnd;
    // Room for the worst case, found from the cells' lengths alone: every cell quoted with each
    // character doubled, the commas and the line ends. One allocation, cut to what was written.
    qsizetype bound = counts.size() + qsizetype(rows) * (qsizetype(cols) * 3 + 2);
    for (int r = 0; r < rows; ++r) {
        const std::span<const QString> cells = sheet.rowTexts(r);
        for (size_t c = 0; c < std::min(cells.size(), size_t(cols)); ++c)
            bound += 2 * cells[c].size();
    }
    QString text(bound, Qt::Uninitialized);
    QChar *out = writeText(text.data(), counts);
    for (int r = 0; r < rows; ++r) {
        const std::span<const QString> stored = sheet.rowTexts(r);
        const std::span<const QString> cells = stored.first(std::min(stored.size(), size_t(cols)));
        // A lone empty field would be an empty line; the quotes keep the row visible.
        if (cols == 1 && (cells.empty() || cells.front().isEmpty())) {
            out = writeText(out, u"\"\"");
        } else {
            for (int c = 0; c < cols; ++c) {
                if (c > 0)
                    *out++ = u',';
                if (size_t(c) < cells.size())
                    out = writeField(out, cells[size_t(c)]);
            }
        }
        out = writeText(out, u"\r\n");
    }
    text.truncate(out - text.constData());
    return text;
}

QStringList sheetFileLines(const SheetData &sheet)
{
    // A cell holds no line break, so the file's lines are exactly its rows.
    return splitLines(sheetFileText(sheet));
}

void loadSheetLines(SheetData &sheet, const QStringList &lines, const QString &fileName)
{
    qsizetype next = 0;
    const auto nextLine = [&](QStringView &line) {
        if (next >= lines.size())
            return false;
        line = lines.at(next++);
        return true;
    };
    loadSheet(sheet, nextLine, fileName);
}

void LoadGrid(SheetData &sheet, DataFolder &folder, const QString &fileName)
{
    const QString text = folder.readText(fileName);
    try {
        loadSheetText(sheet, text, fileName);
    } catch (const AppError &) {
        folder.markFailed(fileName);
        throw;
    }
}

void SaveGrid(const SheetData &sheet, DataFolder &folder, const QString &fileName)
{
    folder.saveText(fileName, sheetFileText(sheet));
}
