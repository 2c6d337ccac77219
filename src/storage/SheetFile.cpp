#include "storage/SheetFile.h"

#include "model/AppError.h"
#include "model/NumberText.h"
#include "model/SheetData.h"
#include "model/TextLines.h"
#include "storage/DataFolder.h"

#include <algorithm>

namespace {

// Codes 1 to 32 separate fields.
bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

qsizetype skipBlanks(QStringView line, qsizetype i)
{
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return i;
}

// The quoted field whose opening quote is at i; i moves past its closing quote. A pair of quotes
// inside stands for one; without a closing quote the field runs to the end of the line.
QString quotedField(QStringView line, qsizetype &i)
{
    QString field;
    for (++i;;) {
        const qsizetype quote = line.indexOf(u'"', i);
        field += line.sliced(i, (quote < 0 ? line.size() : quote) - i);
        i = quote < 0 ? line.size() : quote + 1;
        if (quote < 0 || i == line.size() || line[i] != u'"')
            return field;
        field += u'"';
        ++i;
    }
}

QString plainField(QStringView line, qsizetype &i)
{
    const qsizetype start = i;
    while (i < line.size() && line[i] != u',' && !isBlank(line[i]))
        ++i;
    return line.sliced(start, i - start).toString();
}

void appendField(QString &text, QStringView cell)
{
    const bool quoted = std::any_of(cell.begin(), cell.end(),
                                    [](QChar c) { return isBlank(c) || c == u'"' || c == u','; });
    if (!quoted) {
        text += cell;
        return;
    }
    text += u'"';
    qsizetype from = 0;
    // Each quote inside is written twice.
    for (qsizetype quote; (quote = cell.indexOf(u'"', from)) >= 0; from = quote + 1) {
        text += cell.sliced(from, quote + 1 - from);
        text += u'"';
    }
    text += cell.sliced(from);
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

void readRowLine(SheetData &sheet, int row, QStringView line)
{
    // Fields beyond the last column are dropped, so they are not even made.
    QStringList cells = parseRowLine(line, sheet.colCount());
    for (QString &cell : cells) {
        if (cell.isEmpty())
            cell = QStringLiteral(" ");
    }
    sheet.setRowCells(row, cells);
}

} // namespace

QStringList parseRowLine(QStringView line, qsizetype limit)
{
    QStringList fields;
    qsizetype i = skipBlanks(line, 0);
    while (i < line.size() && fields.size() < limit) {
        fields.append(line[i] == u'"' ? quotedField(line, i) : plainField(line, i));
        i = skipBlanks(line, i);
        if (i < line.size() && line[i] == u',')
            i = skipBlanks(line, i + 1);
    }
    return fields;
}

QString fieldText(QStringView cell)
{
    QString text;
    appendField(text, cell);
    return text;
}

QString sheetFileText(const SheetData &sheet)
{
    const QLatin1StringView lineEnd("\r\n");
    QString text = NumberText::write(sheet.rowCount()) + lineEnd + NumberText::write(sheet.colCount()) + lineEnd;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const QStringList cells = sheet.rows(r);
        if (cells.size() == 1 && cells.front().isEmpty()) {
            // A lone empty field would be an empty line; the quotes keep the row visible.
            text += QLatin1StringView("\"\"");
        } else {
            for (qsizetype c = 0; c < cells.size(); ++c) {
                if (c > 0)
                    text += u',';
                appendField(text, cells.at(c));
            }
        }
        text += lineEnd;
    }
    return text;
}

void loadSheetText(SheetData &sheet, const QString &fileText, const QString &fileName)
{
    const QList<QStringView> lines = lineViews(fileText);
    if (lines.isEmpty())
        throw outOfBounds(0);
    const qint32 rows = textToNumber(lines.at(0).toString());
    // Impossible counts are refused before anything is set, so a hostile file changes nothing
    // and cannot make the sheet, or the next save, enormous.
    if (rows > SheetData::MaxRows)
        throw countTooLarge(QStringLiteral("Row"), rows, fileName, SheetData::MaxRows);
    const QString colsLine = lines.value(1).toString();
    const auto cols = NumberText::tryRead(colsLine);
    if (lines.size() > 1 && cols && *cols > SheetData::MaxCols)
        throw countTooLarge(QStringLiteral("Column"), *cols, fileName, SheetData::MaxCols);
    sheet.setRowCount(rows);
    if (lines.size() < 2)
        throw outOfBounds(1);
    sheet.setColCount(textToNumber(colsLine));
    for (int r = 0; r < sheet.rowCount(); ++r) {
        if (r + 2 >= lines.size())
            throw outOfBounds(qsizetype(r) + 2);
        readRowLine(sheet, r, lines.at(r + 2));
    }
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
