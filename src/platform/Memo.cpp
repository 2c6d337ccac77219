#include "Memo.h"

#include "MemoAccessible.h"

TMemo::TMemo(QWidget *parent)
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

QChar unusedPrivateUseCharacter(const QString &text, QChar after)
{
    for (char16_t c = after.isNull() ? 0xE000 : after.unicode() + 1; c <= 0xF8FF; ++c) {
        if (!text.contains(QChar(c)))
            return QChar(c);
    }
    return QChar();
}

} // namespace

QString TMemo::text() const
{
    // The raw text, since the plain text turns no-break spaces into spaces; the document keeps its
    // lines apart with paragraph separators.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    if (!m_lineSeparatorStandIn.isNull())
        text.replace(m_lineSeparatorStandIn, QChar::LineSeparator);
    if (!m_paragraphSeparatorStandIn.isNull())
        text.replace(m_paragraphSeparatorStandIn, QChar::ParagraphSeparator);
    return text;
}

void TMemo::setText(const QString &text)
{
    m_lineSeparatorStandIn = unusedPrivateUseCharacter(text, QChar());
    m_paragraphSeparatorStandIn = unusedPrivateUseCharacter(text, m_lineSeparatorStandIn);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A text that uses up the private-use area keeps its separators, shown as line breaks.
    if (!m_paragraphSeparatorStandIn.isNull()) {
        shown.replace(QChar::LineSeparator, m_lineSeparatorStandIn);
        shown.replace(QChar::ParagraphSeparator, m_paragraphSeparatorStandIn);
    } else {
        m_lineSeparatorStandIn = QChar();
    }
    setPlainText(shown);
}

void TMemo::setLines(const QStringList &lines)
{
    setText(lines.join(QLatin1String("\r\n")));
}

void TMemo::setColor(TColor color)
{
    m_color = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Colors::toQColor(color));
    setPalette(pal);
}
