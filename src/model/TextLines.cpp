#include "model/TextLines.h"

namespace {

QStringView beforeNul(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.first(nul);
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

QList<QStringView> lineViews(QStringView fileText)
{
    const QStringView text = beforeNul(fileText);
    QList<QStringView> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineEnd(text[end]))
            ++end;
        lines.append(text.sliced(start, end - start));
        // Only CR LF is one line end; LF CR ends two lines.
        const bool crLf = end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n';
        start = end + (crLf ? 2 : 1);
    }
    return lines;
}

QStringList splitLines(const QString &text)
{
    const QList<QStringView> views = lineViews(text);
    QStringList lines;
    lines.reserve(views.size());
    for (const QStringView line : views)
        lines.append(line.toString());
    return lines;
}

QString listFileText(const QStringList &lines)
{
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size() + 2;
    QString text;
    text.reserve(length);
    for (const QString &line : lines)
        text.append(line).append(QLatin1String("\r\n"));
    return text;
}

// Copied a line at a time; the last line keeps having no end when it had none.
QString editorText(const QString &fileText)
{
    const QStringView text = beforeNul(fileText);
    const QList<QStringView> lines = lineViews(text);
    qsizetype length = 0;
    for (const QStringView line : lines)
        length += line.size() + 2;
    QString result;
    result.reserve(length);
    for (const QStringView line : lines)
        result.append(line).append(QLatin1String("\r\n"));
    if (!text.isEmpty() && !isLineEnd(text.back()))
        result.chop(2);
    return result;
}

QString replaceFirstLine(const QString &text, const QString &line)
{
    qsizetype end = 0;
    while (end < text.size() && !isLineEnd(text[end]))
        ++end;
    return line + text.sliced(end);
}
