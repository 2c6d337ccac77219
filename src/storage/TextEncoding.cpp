#include "storage/TextEncoding.h"

#include <QStringDecoder>

#include <array>
#include <cstring>

namespace {

// Characters of the bytes 0x80 to 0x9F. The five bytes Windows-1252 leaves unassigned keep the
// C1 control of the same value, so that reading and writing any file gives back the same bytes.
constexpr std::array<char16_t, 32> high1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Windows-1252 byte of a character, or -1 when it has none.
int byte1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < int(high1252.size()); ++i) {
        if (high1252[i] == c)
            return 0x80 + i;
    }
    return -1;
}

// Number of continuation bytes after a lead byte, with the smallest allowed second byte range;
// -1 for a byte that cannot start a sequence.
struct Lead
{
    int continuations;
    uchar secondMin;
    uchar secondMax;
};

Lead leadOf(uchar b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return {1, 0x80, 0xBF};
    if (b == 0xE0)
        return {2, 0xA0, 0xBF}; // no overlong three-byte forms
    if (b == 0xED)
        return {2, 0x80, 0x9F}; // no surrogates
    if (b >= 0xE1 && b <= 0xEF)
        return {2, 0x80, 0xBF};
    if (b == 0xF0)
        return {3, 0x90, 0xBF}; // no overlong four-byte forms
    if (b >= 0xF1 && b <= 0xF3)
        return {3, 0x80, 0xBF};
    if (b == 0xF4)
        return {3, 0x80, 0x8F}; // nothing above U+10FFFF
    return {-1, 0, 0};
}

} // namespace

namespace TextEncoding {

bool isValidUtf8(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    const char *data = bytes.constData();
    qsizetype i = 0;
    while (i < n) {
        // Plain ASCII, the bulk of any data file, is passed eight bytes at a time.
        if (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, data + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const uchar b = uchar(data[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const Lead lead = leadOf(b);
        if (lead.continuations < 0 || i + lead.continuations >= n)
            return false;
        const uchar second = uchar(bytes[i + 1]);
        if (second < lead.secondMin || second > lead.secondMax)
            return false;
        for (int k = 2; k <= lead.continuations; ++k) {
            if ((uchar(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += 1 + lead.continuations;
    }
    return true;
}

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char byte : bytes) {
        const uchar b = uchar(byte);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(high1252[b - 0x80]) : QChar(b);
    }
    return text;
}

Decoded decode(const QByteArray &bytes)
{
    if (isValidUtf8(bytes)) {
        // QString::fromUtf8 would drop a leading byte-order mark, and with it three bytes of
        // the file; the mark is an ordinary character of the first line here.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return {decoder.decode(bytes), Encoding::Utf8};
    }
    return {decodeWindows1252(bytes), Encoding::Windows1252};
}

bool fitsWindows1252(const QString &text)
{
    for (QChar c : text) {
        if (byte1252(c.unicode()) < 0)
            return false;
    }
    return true;
}

Encoding encodingFor(const QString &text, Encoding wanted)
{
    if (wanted == Encoding::Windows1252 && !fitsWindows1252(text))
        return Encoding::Utf8;
    return wanted;
}

QByteArray encode(const QString &text, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const int b = byte1252(c.unicode());
        bytes.append(char(b < 0 ? '?' : b));
    }
    return bytes;
}

} // namespace TextEncoding
