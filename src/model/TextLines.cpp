#include "model/TextLines.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The position of the first CR or LF at or after i, or size when there is none. Sixteen bytes or
// eight characters a step where the processor has vector registers: lines are long, their ends few.
qsizetype findLineEnd(const char16_t *data, qsizetype i, qsizetype size)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf)));
        if (ends != 0)
            return i + std::countr_zero(unsigned(ends)) / 2;
    }
#endif
    while (i < size && data[i] != u'\r' && data[i] != u'\n')
        ++i;
    return i;
}

qsizetype findLineEnd(const char *data, qsizetype i, qsizetype size)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        if (ends != 0)
            return i + std::countr_zero(unsigned(ends));
    }
#endif
    while (i < size && data[i] != '\r' && data[i] != '\n')
        ++i;
    return i;
}

const char16_t *rawData(QStringView text)
{
    return text.utf16();
}

const char *rawData(QByteArrayView bytes)
{
    return bytes.data();
}

// Lines of characters and lines of bytes end alike: every line end is ASCII.
template<typename View>
bool nextLineIn(View text, qsizetype &from, View &line)
{
    const qsizetype start = from;
    if (start >= text.size())
        return false; // a line end at the very end starts no further line
    const auto *const data = rawData(text);
    const qsizetype size = text.size();
    qsizetype i = findLineEnd(data, start, size);
    line = text.sliced(start, i - start);
    // Only CR LF is one line end; LF CR ends two lines.
    if (i < size)
        i += (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
    from = i;
    return true;
}

} // namespace

namespace TextLines {

QStringView beforeNul(const QString &text)
{
    return beforeNul(QStringView(text));
}

QStringView beforeNul(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QByteArrayView beforeNul(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

bool nextLine(QStringView text, qsizetype &from, QStringView &line)
{
    return nextLineIn(text, from, line);
}

bool nextLine(QByteArrayView text, qsizetype &from, QByteArrayView &line)
{
    return nextLineIn(text, from, line);
}

} // namespace TextLines

QStringList splitLines(const QString &fileText)
{
    const QStringView text = TextLines::beforeNul(fileText);
    QStringList lines;
    qsizetype at = 0;
    QStringView line;
    while (TextLines::nextLine(text, at, line))
        lines.append(line.toString());
    return lines;
}

QString listFileText(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

QString editorText(const QString &fileText)
{
    const QStringView text = TextLines::beforeNul(fileText);
    // Most files already break their lines with CR LF: such a text is kept as it is, not copied.
    bool normal = true;
    for (qsizetype i = 0; i < text.size() && normal; ++i) {
        if (text[i] == u'\r')
            normal = i + 1 < text.size() && text[i + 1] == u'\n' && ++i;
        else if (text[i] == u'\n')
            normal = false;
    }
    if (normal)
        return text.size() == fileText.size() ? fileText : text.toString();
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            result += QLatin1String("\r\n");
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

QString replaceFirstLine(const QString &text, const QString &line)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return line + text.mid(end);
}
