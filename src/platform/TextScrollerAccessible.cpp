#include "TextScrollerAccessible.h"

#include "AccessibleFactory.h"
#include "TextScroller.h"

TextScrollerAccessible::TextScrollerAccessible(QWidget *credits)
    : QAccessibleWidget(credits, QAccessible::StaticText)
{
}

void TextScrollerAccessible::install()
{
    installAccessibleFactory<accessibleFor<TextScroller, TextScrollerAccessible>>();
}

QString TextScrollerAccessible::plainText(const TextScroller *credits)
{
    QStringList lines;
    for (const QString &line : credits->credits())
        lines << TextScroller::parseLine(line, credits->creditsFont(), QColor()).text;
    return lines.join(QLatin1Char('\n'));
}

TextScroller *TextScrollerAccessible::credits() const
{
    return static_cast<TextScroller *>(widget());
}

void *TextScrollerAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextScrollerAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    return s;
}

void TextScrollerAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString TextScrollerAccessible::text(int startOffset, int endOffset) const
{
    const QString all = plainText(credits());
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    startOffset = qBound(0, startOffset, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int TextScrollerAccessible::characterCount() const
{
    return int(plainText(credits()).size());
}

