#include "TextScrollerAccessible.h"

#include "AccessibleFactory.h"
#include "ScreenPixels.h"
#include "TextScroller.h"

TextScrollerAccessible::TextScrollerAccessible(QWidget *credits)
    : AccessibleWidget(credits, QAccessible::EditableText)
{
}

void TextScrollerAccessible::install()
{
    installAccessibleFactory<accessibleFor<TextScroller, TextScrollerAccessible>>();
}

QString TextScrollerAccessible::plainText(const TextScroller *credits)
{
    return credits->plainText();
}

TextScroller *TextScrollerAccessible::credits() const
{
    return static_cast<TextScroller *>(widget());
}

void *TextScrollerAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return AccessibleWidget::interface_cast(type);
}

QAccessible::State TextScrollerAccessible::state() const
{
    QAccessible::State s = AccessibleWidget::state();
    s.readOnly = true;
    s.editable = false;
    s.multiLine = true;
    return s;
}

void TextScrollerAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

int TextScrollerAccessible::cursorPosition() const
{
    return credits()->readingPlace();
}

void TextScrollerAccessible::setCursorPosition(int position)
{
    credits()->setReadingPlace(position);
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

QRect TextScrollerAccessible::characterRect(int offset) const
{
    const QString all = plainText(credits());
    if (offset < 0 || offset >= all.size())
        return QRect();
    const int line = int(all.left(offset).count(QLatin1Char('\n')));
    const int column = offset - (offset == 0 ? 0 : int(all.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1);
    return ScreenPixels::fromWidget(credits(), credits()->linePlace(line, column, column + 1));
}
