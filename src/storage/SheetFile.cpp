#include "storage/SheetFile.h"

#include "model/SheetData.h"
#include "model/AppError.h"
#include "storage/DataFolder.h"
#include "model/NumberText.h"
#include "model/TextLines.h"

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

// Reads the quoted field that starts at the opening quote at i; returns the position after it.
qsizetype readQuotedField(const QString &line, qsizetype i, QString &field)
{
    ++i;
    while (i < line.size()) {
        if (line[i] != u'"') {
            field += line[i++];
        } else if (i + 1 < line.size() && line[i + 1] == u'"') {
            field += u'"';
            i += 2;
        } else {
            return i + 1;
        }
    }
    // No closing quote: the field runs to the end of the line.
    return i;
}

qsizetype readPlainField(const QString &line, qsizetype i, QString &field)
{
    const qsizetype start = i;
    while (i < line.size() && line[i] != u',' && !isBlank(line[i]))
        ++i;
    field = line.mid(start, i - start);
    return i;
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
    if (!needsQuotes(cell))
        return cell;
    QString quoted = cell;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

QStringList parseRowLine(const QString &line)
{
    QStringList fields;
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

QStringList sheetFileLines(const SheetData &sheet)
{
    QStringList lines;
    lines.reserve(sheet.rowCount() + 2);
    lines.append(numberToText(sheet.rowCount()));
    lines.append(numberToText(sheet.colCount()));
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const QStringList cells = sheet.rows(r);
        // A lone empty field would be an empty line; the quotes keep the row visible.
        if (cells.size() == 1 && cells.front().isEmpty()) {
            lines.append(QStringLiteral("\"\""));
            continue;
        }
        QStringList fields;
        fields.reserve(cells.size());
        for (const QString &cell : cells)
            fields.append(fieldText(cell));
        lines.append(fields.join(u','));
    }
    return lines;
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
    folder.saveText(fileName, listFileText(sheetFileLines(sheet)));
}
