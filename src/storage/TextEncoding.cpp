#include "storage/TextEncoding.h"

#include <QStringDecoder>

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr quint64 HighBits = 0x8080808080808080ULL;

quint64 wordAt(const char *data)
{
    quint64 word;
    std::memcpy(&word, data, sizeof word);
    return word;
}

// The length of the run of ASCII bytes at the start; plain ASCII, the bulk of any data file, is
// passed 32 bytes at a time.
qsizetype asciiRun(const char *data, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 32 <= n; i += 32) {
        if (((wordAt(data + i) | wordAt(data + i + 8) | wordAt(data + i + 16) | wordAt(data + i + 24)) & HighBits) != 0)
            break;
    }
    for (; i + 8 <= n; i += 8) {
        if ((wordAt(data + i) & HighBits) != 0)
            break;
    }
    while (i < n && uchar(data[i]) < 0x80)
        ++i;
    return i;
}

} // namespace

namespace TextEncoding {

// Sixteen characters a step where the processor has vector registers.
bool writeAscii(QStringView text, char *out)
{
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    char16_t seen = 0;
#if defined(__SSE2__)
    __m128i seenVector = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i + 8));
        seenVector = _mm_or_si128(seenVector, _mm_or_si128(low, high));
        // Saturates what is not ASCII, which makes the bytes wrong only where they are not used.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(low, high));
    }
    const __m128i outside = _mm_and_si128(seenVector, _mm_set1_epi16(short(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF)
        return false;
#endif
    for (; i < n; ++i) {
        seen |= in[i];
        out[i] = char(in[i]);
    }
    return seen < 0x80;
}

// Valid UTF-8 that is all ASCII, other valid UTF-8, or anything else (read as Windows-1252).
Kind kindOf(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    const char *data = bytes.constData();
    qsizetype i = asciiRun(data, n);
    if (i == n)
        return Kind::Ascii;
    while (i < n) {
        const uchar b = uchar(data[i]);
        if (b < 0x80) {
            i += asciiRun(data + i, n - i);
            continue;
        }
        const Lead lead = leadOf(b);
        if (lead.continuations < 0 || i + lead.continuations >= n)
            return Kind::Windows1252;
        const uchar second = uchar(data[i + 1]);
        if (second < lead.secondMin || second > lead.secondMax)
            return Kind::Windows1252;
        for (int k = 2; k <= lead.continuations; ++k) {
            if ((uchar(data[i + k]) & 0xC0) != 0x80)
                return Kind::Windows1252;
        }
        i += 1 + lead.continuations;
    }
    return Kind::Utf8;
}

bool isValidUtf8(const QByteArray &bytes)
{
    return kindOf(bytes) != Kind::Windows1252;
}

Encoding encodingOf(Kind kind)
{
    return kind == Kind::Windows1252 ? Encoding::Windows1252 : Encoding::Utf8;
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

QString decode(const QByteArray &bytes, Kind kind)
{
    switch (kind) {
    case Kind::Ascii:
        // ASCII reads the same in UTF-8 and byte for byte; widening it is the cheapest decode.
        return QString(QLatin1StringView(bytes.constData(), bytes.size()));
    case Kind::Utf8: {
        // QString::fromUtf8 would drop a leading byte-order mark, and with it three bytes of
        // the file; the mark is an ordinary character of the first line here.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    case Kind::Windows1252:
        break;
    }
    return decodeWindows1252(bytes);
}

Decoded decode(const QByteArray &bytes)
{
    const Kind kind = kindOf(bytes);
    return {decode(bytes, kind), encodingOf(kind)};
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
