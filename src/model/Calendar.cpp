#include "Calendar.h"

namespace {

// One unit of a QLocale format: a quoted literal kept verbatim, a run of zone letters, or one
// other character (a field letter or an unquoted literal).
struct FormatPiece
{
    enum Kind { Quoted, Zone, Other };
    Kind kind;
    QString text;
};

using Pieces = QList<FormatPiece>;

qsizetype quotedEnd(const QString &format, qsizetype start)
{
    // A doubled quote inside a quoted part stands for one quote and does not end it.
    qsizetype i = start + 1;
    while (i < format.size()) {
        if (format.at(i) != QLatin1Char('\''))
            ++i;
        else if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('\''))
            i += 2;
        else
            return i + 1;
    }
    return i;
}

Pieces splitFormat(const QString &format)
{
    Pieces pieces;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar ch = format.at(i);
        qsizetype end = i + 1;
        FormatPiece::Kind kind = FormatPiece::Other;
        if (ch == QLatin1Char('\'')) {
            end = quotedEnd(format, i);
            kind = FormatPiece::Quoted;
        } else if (ch == QLatin1Char('t')) {
            while (end < format.size() && format.at(end) == QLatin1Char('t'))
                ++end;
            kind = FormatPiece::Zone;
        }
        pieces.append({kind, format.mid(i, end - i)});
        i = end;
    }
    return pieces;
}

bool isOther(const Pieces &pieces, qsizetype i, QStringView chars)
{
    return i >= 0 && i < pieces.size() && pieces.at(i).kind == FormatPiece::Other
        && chars.contains(pieces.at(i).text.at(0));
}

bool isSpace(const Pieces &pieces, qsizetype i)
{
    return i >= 0 && i < pieces.size() && pieces.at(i).kind == FormatPiece::Other
        && pieces.at(i).text.at(0).isSpace();
}

bool isSeparator(const Pieces &pieces, qsizetype i)
{
    return isSpace(pieces, i) || isOther(pieces, i, u",");
}

// Takes out the zone at i and what only framed it; returns where the following piece now stands.
qsizetype removeZone(Pieces &pieces, qsizetype i)
{
    pieces.remove(i);
    qsizetype open = i - 1;
    qsizetype close = i;
    while (isSpace(pieces, open))
        --open;
    while (isSpace(pieces, close))
        ++close;
    if (isOther(pieces, open, u"([") && isOther(pieces, close, u")]")) {
        pieces.remove(open, close - open + 1);
        i = open;
    }
    qsizetype before = i - 1;
    while (isSeparator(pieces, before))
        --before;
    if (before >= 0) {
        pieces.remove(before + 1, i - before - 1);
        return before + 1;
    }
    // The zone led the format: the spacing after it goes instead.
    qsizetype after = i;
    while (isSeparator(pieces, after))
        ++after;
    pieces.remove(i, after - i);
    return i;
}

bool isCLocale(const QLocale &locale)
{
    // QLocale("POSIX") is the C locale too.
    return locale.language() == QLocale::C;
}

} // namespace

QStringList dayNameList()
{
    return {QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"),
            QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
            QStringLiteral("Saturday")};
}

int dayIndex(const QDate &date)
{
    Q_ASSERT(date.isValid());
    // Qt counts Monday 1 to Sunday 7.
    return date.dayOfWeek() % 7;
}

QString dayName(const QDate &date)
{
    return dayNameList().at(dayIndex(date));
}

bool isLastDayOfWeek(const QDate &date)
{
    return date.dayOfWeek() == Qt::Sunday;
}

QDate mondayOf(const QDate &date)
{
    return date.addDays(Qt::Monday - date.dayOfWeek());
}

QString shortDateText(const QDate &date, const QLocale &locale)
{
    if (isCLocale(locale))
        return date.toString(u"M/d/yy");
    return locale.toString(date, QLocale::ShortFormat);
}

QString timeFormatWithoutZone(const QString &format)
{
    Pieces pieces = splitFormat(format);
    qsizetype i = 0;
    while (i < pieces.size())
        i = pieces.at(i).kind == FormatPiece::Zone ? removeZone(pieces, i) : i + 1;
    QString stripped;
    for (const FormatPiece &piece : std::as_const(pieces))
        stripped += piece.text;
    return stripped;
}

QString longTimeText(const QTime &time, const QLocale &locale)
{
    if (isCLocale(locale)) {
        // Qt's own C format is a 24-hour clock with a zone. The marker field is what makes Qt count
        // "h" on a 12-hour clock, and its lower-case form gives "am" and "pm".
        return time.toString(u"h:mm:ss ap");
    }
    return locale.toString(time, timeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
}

QString panelText(const QString &text)
{
    return QLatin1String("   ") + text;
}
