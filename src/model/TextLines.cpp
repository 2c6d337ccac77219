#include "model/TextLines.h"

namespace TextLines {

QStringView beforeNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? QStringView(text) : QStringView(text).left(nul);
}

} // namespace TextLines

QStringList splitLines(const QString &fileText)
{
    const QStringView text = TextLines::beforeNul(fileText);
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines.append(text.mid(start, i - start).toString());
        // Only CR LF is one line end; LF CR ends two lines.
        i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size())
        lines.append(text.mid(start).toString());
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
