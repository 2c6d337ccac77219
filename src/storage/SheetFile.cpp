#include "storage/SheetFile.h"

#include "model/SheetData.h"
#include "model/AppError.h"
#include "storage/DataFolder.h"
#include "model/NumberText.h"
#include "model/TextLines.h"

#include <array>

namespace {

// Codes 1 to 32 separate fields; in UTF-8 and Windows-1252 alike they are the same characters.
bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

bool needsQuotes(const QString &cell)
{
    for (QChar c : cell) {
        if (isBlank(c) || c == u'"' || c == u',')
            return true;
    }
    return false;
}

qsizetype skipBlanks(const QString &line, qsizetype i)
{
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return i;
}

// A field as a cell keeps it. Fields of one character ("Y", a space, a letter) are most of a sheet;
// each of them shares one string instead of a copy per cell.
QString fieldString(QStringView text)
{
    static const std::array<QString, 128> oneCharacter = [] {
        std::array<QString, 128> strings;
        for (char16_t c = 0; c < strings.size(); ++c)
            strings[c] = QString(QChar(c));
        return strings;
    }();
    if (text.size() == 1 && text.front().unicode() < oneCharacter.size())
        return oneCharacter[text.front().unicode()];
    return text.toString();
}

// Reads the quoted field that starts at the opening quote at i; returns the position after it.
qsizetype readQuotedField(const QString &line, qsizetype i, QString &field)
{
    QString text;
    ++i;
    while (i < line.size()) {
        if (line[i] != u'"') {
            text += line[i++];
        } else if (i + 1 < line.size() && line[i + 1] == u'"') {
            text += u'"';
            i += 2;
        } else {
            ++i;
            break;
        }
    }
    // Without a closing quote the field runs to the end of the line.
    field = fieldString(text);
    return i;
}

qsizetype readPlainField(const QString &line, qsizetype i, QString &field)
{
    const qsizetype start = i;
    while (i < line.size() && line[i] != u',' && !isBlank(line[i]))
        ++i;
    field = fieldString(QStringView(line).mid(start, i - start));
    return i;
}

void appendField(QString &text, const QString &cell)
{
    if (!needsQuotes(cell)) {
        text += cell;
        return;
    }
    text += u'"';
    for (QChar c : cell) {
        if (c == u'"')
            text += u'"';
        text += c;
    }
    text += u'"';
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

void readRowLine(SheetData &sheet, int row, const QString &line)
{
    QStringList fields = parseRowLine(line);
    if (fields.size() > sheet.colCount())
        fields.resize(sheet.colCount());
    // An empty field reads as one space; the cells past the last field are emptied.
    for (QString &field : fields) {
        if (field.isEmpty())
            field = QStringLiteral(" ");
    }
    sheet.setRowCells(row, fields);
}

} // namespace

QString fieldText(const QString &cell)
{
    QString text;
    appendField(text, cell);
    return text;
}

QStringList parseRowLine(const QString &line)
{
    QStringList fields;
    fields.reserve(8); // a week sheet's row
    qsizetype i = skipBlanks(line, 0);
    while (i < line.size()) {
        QString field;
        i = line[i] == u'"' ? readQuotedField(line, i, field) : readPlainField(line, i, field);
        fields.append(field);
        i = skipBlanks(line, i);
        if (i < line.size() && line[i] == u',')
            i = skipBlanks(line, i + 1);
    }
    return fields;
}

QString sheetFileText(const SheetData &sheet)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    // Room for every cell's usual few characters and its comma: one allocation for the file.
    text.reserve(qsizetype(sheet.rowCount()) * (sheet.colCount() * 4 + 32) + 32);
    text += numberToText(sheet.rowCount()) + lineEnd + numberToText(sheet.colCount()) + lineEnd;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const QStringList cells = sheet.rows(r);
        // A lone empty field would be an empty line; the quotes keep the row visible.
        if (cells.size() == 1 && cells.front().isEmpty()) {
            text += QLatin1String("\"\"") + lineEnd;
            continue;
        }
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += u',';
            appendField(text, cells.at(c));
        }
        text += lineEnd;
    }
    return text;
}

QStringList sheetFileLines(const SheetData &sheet)
{
    // A cell holds no line break, so the file's lines are exactly its rows.
    return splitLines(sheetFileText(sheet));
}

void loadSheetLines(SheetData &sheet, const QStringList &lines, const QString &fileName)
{
    if (lines.isEmpty())
        throw outOfBounds(0);
    const qint32 rows = textToNumber(lines.at(0));
    // Impossible counts are refused before anything is set, so a hostile file changes nothing
    // and cannot make the sheet, or the next save, enormous.
    if (rows > SheetData::MaxRows)
        throw countTooLarge(QStringLiteral("Row"), rows, fileName, SheetData::MaxRows);
    if (lines.size() > 1) {
        const auto cols = NumberText::tryRead(lines.at(1));
        if (cols && *cols > SheetData::MaxCols)
            throw countTooLarge(QStringLiteral("Column"), *cols, fileName, SheetData::MaxCols);
    }
    sheet.setRowCount(rows);
    if (lines.size() < 2)
        throw outOfBounds(1);
    sheet.setColCount(textToNumber(lines.at(1)));
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const qsizetype index = qsizetype(r) + 2;
        if (index >= lines.size())
            throw outOfBounds(index);
        readRowLine(sheet, r, lines.at(index));
    }
}

void LoadGrid(SheetData &sheet, DataFolder &folder, const QString &fileName)
{
    const QStringList lines = splitLines(folder.readText(fileName));
    try {
        loadSheetLines(sheet, lines, fileName);
    } catch (const AppError &) {
        folder.markFailed(fileName);
        throw;
    }
}

void SaveGrid(const SheetData &sheet, DataFolder &folder, const QString &fileName)
{
    folder.saveText(fileName, sheetFileText(sheet));
}
