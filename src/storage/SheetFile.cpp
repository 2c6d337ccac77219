#include "storage/SheetFile.h"

#include "model/SheetData.h"
#include "model/AppError.h"
#include "storage/DataFolder.h"
#include "storage/TextEncoding.h"
#include "model/NumberText.h"
#include "model/TextLines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

// A sheet file is read and written either as text or, when it is all ASCII (nearly always), as
// its bytes, which saves decoding and encoding the whole file. Every character that means
// something in it (line ends, blanks, quotes, commas) is ASCII, and in both encodings an ASCII
// byte stands for its own character, so the two ways take a file apart, and put it together,
// alike. The code for both is the same, written for characters of either size.

namespace {

// Codes 1 to 32 separate fields; in UTF-8 and Windows-1252 alike they are the same characters.
bool isBlank(char16_t c)
{
    return c >= 1 && c <= 32;
}

template<typename Char>
const Char *skipBlanks(const Char *p, const Char *end)
{
    while (p != end && isBlank(std::make_unsigned_t<Char>(*p)))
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

QString makeString(const char16_t *p, qsizetype n)
{
    return QString(reinterpret_cast<const QChar *>(p), n);
}

QString makeString(const char *p, qsizetype n)
{
    return QString::fromLatin1(p, n);
}

void appendTo(QString &text, const char16_t *p, qsizetype n)
{
    text.append(reinterpret_cast<const QChar *>(p), n);
}

void appendTo(QString &text, const char *p, qsizetype n)
{
    text.append(QLatin1StringView(p, n));
}

const char16_t *findQuote(const char16_t *p, const char16_t *end)
{
    const qsizetype at = QStringView(p, end).indexOf(u'"');
    return at < 0 ? end : p + at;
}

const char *findQuote(const char *p, const char *end)
{
    const void *quote = std::memchr(p, '"', size_t(end - p));
    return quote ? static_cast<const char *>(quote) : end;
}

using OneCharacterStrings = std::array<QString, 128>;

// A field as a cell keeps it. Fields of one character ("Y", a space, a letter) are most of a sheet;
// each of them shares one string instead of a copy per cell. An empty field stays an empty text.
template<typename Char>
void setField(QString &field, const Char *p, const Char *end, const OneCharacterStrings &one)
{
    if (end - p == 1 && std::make_unsigned_t<Char>(*p) < 128)
        field = one[std::make_unsigned_t<Char>(*p)];
    else if (end != p)
        field = makeString(p, end - p);
}

// Reads the quoted field that starts at the opening quote at p; returns the position after it.
template<typename Char>
const Char *readQuotedField(const Char *p, const Char *end, QString &field, const OneCharacterStrings &one)
{
    const Char *const start = p + 1;
    const Char *quote = findQuote(start, end);
    // Nearly every quoted field holds no quote of its own: it is taken whole, not character by
    // character. Without a closing quote the field runs to the end of the line.
    if (quote == end || quote + 1 == end || quote[1] != '"') {
        setField(field, start, quote, one);
        return quote == end ? end : quote + 1;
    }
    QString text;
    text.reserve(end - start);
    const Char *at = start;
    for (;;) {
        appendTo(text, at, quote - at);
        if (quote == end) {
            at = end;
            break;
        }
        if (quote + 1 != end && quote[1] == '"') {
            text += u'"';
            at = quote + 2;
            quote = findQuote(at, end);
            continue;
        }
        at = quote + 1;
        break;
    }
    if (text.size() == 1 && text.front().unicode() < 128)
        field = one[text.front().unicode()];
    else
        field = std::move(text);
    return at;
}

template<typename Char>
const Char *readPlainField(const Char *p, const Char *end, QString &field, const OneCharacterStrings &one)
{
    const Char *const start = p;
    while (p != end && *p != ',' && !isBlank(std::make_unsigned_t<Char>(*p)))
        ++p;
    setField(field, start, p, one);
    return p;
}

// The fields of a row line into `fields`, at most `limit` of them: a sheet drops those beyond its
// columns, so they are not even made. An empty field is an empty text.
template<typename Char>
void readFields(const Char *p, const Char *end, QStringList &fields, qsizetype limit)
{
    const OneCharacterStrings &one = oneCharacterStrings();
    fields.clear();
    p = skipBlanks(p, end);
    while (p != end && fields.size() < limit) {
        QString &field = fields.emplace_back();
        p = *p == '"' ? readQuotedField(p, end, field, one) : readPlainField(p, end, field, one);
        p = skipBlanks(p, end);
        if (p != end && *p == ',')
            p = skipBlanks(p + 1, end);
    }
}

const char16_t *begin(QStringView line)
{
    return line.utf16();
}

const char *begin(QByteArrayView line)
{
    return line.data();
}

QString lineText(QStringView line)
{
    return line.toString();
}

// Only the lines of an ASCII file are taken as bytes.
QString lineText(QByteArrayView line)
{
    return QString::fromLatin1(line);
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
template<typename View>
void readRowLine(SheetData &sheet, int row, View line, QStringList &fields)
{
    readFields(begin(line), begin(line) + line.size(), fields, sheet.colCount());
    // An empty field reads as one space; the cells past the last field are emptied.
    const QString &space = oneCharacterStrings()[' '];
    for (QString &field : fields) {
        if (field.isEmpty())
            field = space;
    }
    sheet.setRowCells(row, fields);
}

// Loads a sheet from its lines, which nextLine(View &) hands out one by one until there are no
// more: the counts, then a row line a row.
template<typename View, typename NextLine>
void loadSheet(SheetData &sheet, NextLine nextLine, const QString &fileName)
{
    View line;
    if (!nextLine(line))
        throw outOfBounds(0);
    const qint32 rows = textToNumber(lineText(line));
    // Impossible counts are refused before anything is set, so a hostile file changes nothing
    // and cannot make the sheet, or the next save, enormous.
    if (rows > SheetData::MaxRows)
        throw countTooLarge(QStringLiteral("Row"), rows, fileName, SheetData::MaxRows);
    const bool hasCols = nextLine(line);
    const QString colsLine = hasCols ? lineText(line) : QString();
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
    loadSheet<QStringView>(sheet, [&](QStringView &line) { return TextLines::nextLine(text, at, line); }, fileName);
}

// The same from the bytes of an all-ASCII file, without decoding them first.
void loadSheetAscii(SheetData &sheet, const QByteArray &bytes, const QString &fileName)
{
    const QByteArrayView text = TextLines::beforeNul(QByteArrayView(bytes));
    qsizetype at = 0;
    loadSheet<QByteArrayView>(sheet, [&](QByteArrayView &line) { return TextLines::nextLine(text, at, line); },
                              fileName);
}

// What writing a cell as a field takes: quotes when it holds a blank, a quote or a comma, and
// each quote doubled. Every character is added into seen, which so tells whether all were ASCII.
struct FieldShape
{
    bool quoted = false;
    qsizetype quotes = 0;
};

void addToShape(FieldShape &shape, char16_t u)
{
    // Blanks, the quote and the comma all lie at or below the comma; letters lie above.
    if (u > u',')
        return;
    if (u == u'"')
        ++shape.quotes;
    shape.quoted = shape.quoted || isBlank(u) || u == u'"' || u == u',';
}

FieldShape shapeOf(QStringView cell, char16_t &seen)
{
    FieldShape shape;
    const char16_t *data = cell.utf16();
    for (qsizetype i = 0; i < cell.size(); ++i) {
        seen |= data[i];
        addToShape(shape, data[i]);
    }
    return shape;
}

qsizetype fieldLength(QStringView cell, char16_t &seen)
{
    const FieldShape shape = shapeOf(cell, seen);
    return cell.size() + (shape.quoted ? 2 + shape.quotes : 0);
}

char16_t *copyCharacters(char16_t *out, QStringView text)
{
    // An empty cell may have no characters at all, not even a place for them.
    if (!text.isEmpty())
        std::memcpy(out, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return out + text.size();
}

// Into bytes, the text is ASCII. Most cells are short, and a loop beats a call for them.
char *copyCharacters(char *out, QStringView text)
{
    if (text.size() >= 32) {
        TextEncoding::writeAscii(text, out);
        return out + text.size();
    }
    const char16_t *from = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = char(from[i]);
    return out + text.size();
}

// Writes a cell as a field at out; returns the end. Into bytes, the cell is ASCII.
template<typename Out>
Out *writeField(Out *out, QStringView cell)
{
    char16_t seen = 0;
    const FieldShape shape = shapeOf(cell, seen);
    if (shape.quoted)
        *out++ = '"';
    if (shape.quotes == 0) {
        // Nearly always: the characters as they are, in one run.
        out = copyCharacters(out, cell);
    } else {
        for (const QChar c : cell) {
            if (c == u'"')
                *out++ = '"';
            *out++ = Out(c.unicode());
        }
    }
    if (shape.quoted)
        *out++ = '"';
    return out;
}

template<typename Out>
Out *writeAscii(Out *out, QLatin1StringView text)
{
    return std::copy(text.begin(), text.end(), out);
}

// The cells each row writes: its texts up to the column count (a missing one is empty).
using WrittenRows = std::vector<QStringList>;

WrittenRows writtenRows(const SheetData &sheet)
{
    WrittenRows rows;
    rows.reserve(size_t(sheet.rowCount()));
    for (int r = 0; r < sheet.rowCount(); ++r) {
        rows.push_back(sheet.rowTexts(r).mid(0, sheet.colCount()));
    }
    return rows;
}

// A lone empty field would be an empty line; the quotes keep the row visible.
bool isLoneEmptyField(const SheetData &sheet, const QStringList &cells)
{
    return sheet.colCount() == 1 && (cells.empty() || cells.front().isEmpty());
}

const QLatin1StringView LineEnd("\r\n");

QString countsText(const SheetData &sheet)
{
    return NumberText::write(sheet.rowCount()) + LineEnd + NumberText::write(sheet.colCount()) + LineEnd;
}

// The exact length of the sheet's file, and in ascii whether every character of it is ASCII.
qsizetype sheetFileLength(const SheetData &sheet, const WrittenRows &rows, const QString &counts, bool &ascii)
{
    char16_t seen = 0;
    qsizetype length = counts.size();
    for (const QStringList &cells : rows) {
        length += LineEnd.size();
        if (isLoneEmptyField(sheet, cells)) {
            length += 2;
            continue;
        }
        length += sheet.colCount() - 1; // the commas
        for (const QString &cell : cells)
            length += fieldLength(cell, seen);
    }
    ascii = seen < 0x80;
    return length;
}

// Writes the sheet's file at out, which has room for sheetFileLength.
template<typename Out>
void writeSheetFile(const SheetData &sheet, const WrittenRows &rows, const QString &counts, Out *out)
{
    for (const QChar c : counts)
        *out++ = Out(c.unicode());
    for (const QStringList &cells : rows) {
        if (isLoneEmptyField(sheet, cells)) {
            out = writeAscii(out, QLatin1StringView("\"\""));
        } else {
            for (int c = 0; c < sheet.colCount(); ++c) {
                if (c > 0)
                    *out++ = ',';
                if (c < cells.size())
                    out = writeField(out, cells[c]);
            }
        }
        out = writeAscii(out, LineEnd);
    }
}

// The sheet's file as text, at the length already measured.
QString sheetFileText(const SheetData &sheet, const WrittenRows &rows, const QString &counts, qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    writeSheetFile(sheet, rows, counts, reinterpret_cast<char16_t *>(text.data()));
    return text;
}

} // namespace

QString fieldText(const QString &cell)
{
    char16_t seen = 0;
    QString text(fieldLength(cell, seen), Qt::Uninitialized);
    writeField(reinterpret_cast<char16_t *>(text.data()), cell);
    return text;
}

QStringList parseRowLine(const QString &line)
{
    QStringList fields;
    fields.reserve(8); // a week sheet's row
    const QStringView view(line);
    readFields(view.utf16(), view.utf16() + view.size(), fields, std::numeric_limits<qsizetype>::max());
    return fields;
}

QString sheetFileText(const SheetData &sheet)
{
    // Measured first, then written in place: one allocation of the file's size, no appends.
    const WrittenRows rows = writtenRows(sheet);
    const QString counts = countsText(sheet);
    bool ascii = false;
    return sheetFileText(sheet, rows, counts, sheetFileLength(sheet, rows, counts, ascii));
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
    loadSheet<QStringView>(sheet, nextLine, fileName);
}

void LoadGrid(SheetData &sheet, DataFolder &folder, const QString &fileName)
{
    TextEncoding::Kind kind;
    const QByteArray bytes = folder.readBytes(fileName, kind);
    try {
        if (kind == TextEncoding::Kind::Ascii)
            loadSheetAscii(sheet, bytes, fileName);
        else
            loadSheetText(sheet, TextEncoding::decode(bytes, kind), fileName);
    } catch (const AppError &) {
        folder.markFailed(fileName);
        throw;
    }
}

void SaveGrid(const SheetData &sheet, DataFolder &folder, const QString &fileName)
{
    const WrittenRows rows = writtenRows(sheet);
    const QString counts = countsText(sheet);
    bool ascii = false;
    const qsizetype length = sheetFileLength(sheet, rows, counts, ascii);
    if (!ascii) {
        folder.saveText(fileName, sheetFileText(sheet, rows, counts, length));
        return;
    }
    // All ASCII, as nearly every sheet is: written straight as the file's bytes.
    QByteArray bytes(length, Qt::Uninitialized);
    writeSheetFile(sheet, rows, counts, bytes.data());
    folder.saveAscii(fileName, bytes);
}
