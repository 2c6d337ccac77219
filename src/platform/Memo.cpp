#include "Memo.h"

#include "MemoAccessible.h"

Memo::Memo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    MemoAccessible::install();
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab and Shift+Tab move on to the next control, as in any dialog; a tab typed into an item
    // list would only end up in its file.
    setTabChangesFocus(true);
    setColor(Colors::clWhite);
}

namespace {

// The box would break its line at a line or paragraph separator, so while it shows the text each
// stands for itself as a lone low surrogate. No decoded file, paste or keyboard gives a lone
// surrogate, so a character of the user's text can never be taken for one.
constexpr QChar LineSeparatorStandIn(char16_t(0xDC28));
constexpr QChar ParagraphSeparatorStandIn(char16_t(0xDC29));

} // namespace

QString Memo::text() const
{
    // The raw text, since the plain text turns no-break spaces into spaces; the document keeps its
    // lines apart with paragraph separators.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    text.replace(LineSeparatorStandIn, QChar::LineSeparator);
    text.replace(ParagraphSeparatorStandIn, QChar::ParagraphSeparator);
    return text;
}

void Memo::setText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QChar::LineSeparator, LineSeparatorStandIn);
    shown.replace(QChar::ParagraphSeparator, ParagraphSeparatorStandIn);
    setPlainText(shown);
}

void Memo::setLines(const QStringList &lines)
{
    setText(lines.join(QLatin1String("\r\n")));
}

void Memo::setColor(TColor color)
{
    m_color = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Colors::toQColor(color));
    setPalette(pal);
}
