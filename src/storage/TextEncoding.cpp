#include "storage/TextEncoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of Windows-1252 is Latin-1. The toolkit has no
// converter that keeps the five bytes Windows-1252 leaves unassigned, so they keep the C1 control
// of the same value here, and reading and writing any file gives back the same bytes.
constexpr std::array<char16_t, 32> high1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const uchar b = uchar(byte);
        text += (b >= 0x80 && b <= 0x9F) ? QChar(high1252[b - 0x80]) : QChar(b);
    }
    return text;
}

// The Windows-1252 byte of a character, or -1 when it has none.
int byte1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    const auto at = std::find(high1252.begin(), high1252.end(), c);
    return at == high1252.end() ? -1 : 0x80 + int(at - high1252.begin());
}

} // namespace

namespace TextEncoding {

Decoded decode(const QByteArray &bytes)
{
    // The toolkit's decoder refuses overlong forms, surrogates, code points above U+10FFFF and
    // cut-off sequences, as the rule for UTF-8 files needs. It keeps a leading byte-order mark,
    // an ordinary character of the first line here.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return {text, Encoding::Utf8};
    return {decodeWindows1252(bytes), Encoding::Windows1252};
}

Encoded encode(const QString &text, Encoding wanted)
{
    if (wanted == Encoding::Windows1252) {
        QByteArray bytes;
        bytes.reserve(text.size());
        for (const QChar c : text) {
            const int b = byte1252(c.unicode());
            if (b < 0)
                return {text.toUtf8(), Encoding::Utf8};
            bytes += char(b);
        }
        return {bytes, Encoding::Windows1252};
    }
    return {text.toUtf8(), Encoding::Utf8};
}

} // namespace TextEncoding
