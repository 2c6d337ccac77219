#include "ScrollingCreditsAccessible.h"

#include "AccessibleFactory.h"
#include "ScrollingCredits.h"

TScrollingCreditsAccessible::TScrollingCreditsAccessible(QWidget *credits)
    : QAccessibleWidget(credits, QAccessible::StaticText)
{
}

void TScrollingCreditsAccessible::install()
{
    installAccessibleFactory<accessibleFor<TScrollingCredits, TScrollingCreditsAccessible>>();
}

QString TScrollingCreditsAccessible::plainText(const TScrollingCredits *credits)
{
    QStringList lines;
    for (const QString &line : credits->credits())
        lines << TScrollingCredits::parseLine(line, credits->creditsFont(), QColor()).text;
    return lines.join(QLatin1Char('\n'));
}

TScrollingCredits *TScrollingCreditsAccessible::credits() const
{
    return static_cast<TScrollingCredits *>(widget());
}

void *TScrollingCreditsAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TScrollingCreditsAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    return s;
}

void TScrollingCreditsAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString TScrollingCreditsAccessible::text(int startOffset, int endOffset) const
{
    const QString all = plainText(credits());
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    startOffset = qBound(0, startOffset, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int TScrollingCreditsAccessible::characterCount() const
{
    return int(plainText(credits()).size());
}

