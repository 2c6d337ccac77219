#include "Memo.h"

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setColor(Colors::clWhite);
}

QString TMemo::text() const
{
    QString plain = toPlainText();
    return plain.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TMemo::setText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(plain);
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
