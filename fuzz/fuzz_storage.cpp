// Arbitrary file bytes through everything that reads a data file: the decoder, the line
// splitter, the number reader, the row-line reader and the whole sheet loader.

#include "model/SheetData.h"
#include "model/AppError.h"
#include "model/NumberText.h"
#include "storage/SheetFile.h"
#include "storage/TextEncoding.h"
#include "model/TextLines.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void fuzzNumber(const QString &text)
{
    const auto value = NumberText::tryRead(text);
    if (value)
        check(NumberText::tryRead(NumberText::write(*value)) == value);
}

// The throwing reader agrees with tryRead. Once an input: throwing is slow under the sanitizers,
// and the rule itself is tried on every line by fuzzNumber.
void fuzzNumberError(const QString &text)
{
    const auto value = NumberText::tryRead(text);
    try {
        check(value == textToNumber(text));
    } catch (const AppError &) {
        check(!value.has_value());
    }
}

void fuzzRowLine(const QString &line)
{
    // Whatever the line, writing its fields and reading them back gives the same fields, but
    // for an empty last field: a comma at the end of a line starts no field.
    QStringList fields = parseRowLine(line);
    QStringList written;
    for (const QString &field : fields)
        written.append(fieldText(field));
    if (!fields.isEmpty() && fields.back().isEmpty())
        fields.removeLast();
    check(parseRowLine(written.join(u',')) == fields);
}

void fuzzSheet(const QString &text)
{
    SheetData sheet(8, 101);
    try {
        loadSheetText(sheet, text, QStringLiteral("fuzz.txt"));
    } catch (const AppError &) {
    }
    check(sheet.rowCount() <= SheetData::MaxRows && sheet.colCount() <= SheetData::MaxCols);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TextEncoding::Decoded decoded = TextEncoding::decode(bytes);
    // Every file is written back byte for byte when nobody changed it.
    check(TextEncoding::encode(decoded.text, decoded.encoding).bytes == bytes);

    const QStringList lines = splitLines(decoded.text);
    check(splitLines(listFileText(lines)) == lines);
    fuzzNumberError(lines.value(0));
    // Each line is a sample of its own; a few an input keep the runs quick, and the mutations
    // bring every kind of line to the front soon enough.
    for (const QString &line : lines.mid(0, 16)) {
        fuzzNumber(line);
        fuzzRowLine(line);
    }
    fuzzSheet(decoded.text);
    return 0;
}
