#include "model/NumberText.h"

#include "model/AppError.h"

namespace {

bool isDecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexDigitValue(QChar c)
{
    if (isDecimalDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Length of the hexadecimal prefix at the start of the view, 0 when there is none.
qsizetype hexPrefixLength(QStringView text)
{
    if (text.startsWith(u"0x") || text.startsWith(u"0X"))
        return 2;
    if (text.startsWith(u'$') || text.startsWith(u'x') || text.startsWith(u'X'))
        return 1;
    return 0;
}

std::optional<qint32> readHex(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    quint32 pattern = 0;
    for (QChar c : digits) {
        const int value = hexDigitValue(c);
        if (value < 0)
            return std::nullopt;
        pattern = (pattern << 4) | quint32(value);
    }
    // Eight digits are a two's-complement pattern: FFFFFFFF is -1.
    return qint32(pattern);
}

std::optional<qint32> readDecimal(QStringView text)
{
    bool negative = false;
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Accumulate the magnitude in 64 bits and stop as soon as it leaves the 32-bit range, so
    // any number of digits is safe.
    const qint64 limit = negative ? qint64(2147483648LL) : qint64(2147483647LL);
    qint64 magnitude = 0;
    for (QChar c : text) {
        if (!isDecimalDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return qint32(negative ? -magnitude : magnitude);
}

} // namespace

namespace NumberText {

QString write(qint32 value)
{
    return QString::number(value);
}

std::optional<qint32> tryRead(const QString &text)
{
    QStringView rest(text);
    // Only the space counts as a leading blank; a tab is an error.
    while (rest.startsWith(u' '))
        rest = rest.mid(1);
    if (const qsizetype prefix = hexPrefixLength(rest))
        return readHex(rest.mid(prefix));
    return readDecimal(rest);
}

} // namespace NumberText

qint32 textToNumber(const QString &text)
{
    if (const auto value = NumberText::tryRead(text))
        return *value;
    // A byte-order mark shows as nothing: the message names it, or "'101'" would look valid.
    QString shown = text;
    shown.replace(QChar(0xFEFF), QLatin1String("[byte-order mark]"));
    throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(shown));
}
