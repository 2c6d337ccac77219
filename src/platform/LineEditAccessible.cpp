#include "LineEditAccessible.h"

#include "AccessibleFactory.h"
#include "InplaceEditor.h"
#include "ScreenPixels.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

LineEditAccessible::LineEditAccessible(QWidget *edit)
    : TextBoxAccessible(edit)
{
}

void LineEditAccessible::install()
{
    installAccessibleFactory<accessibleFor<QLineEdit, LineEditAccessible>>();
}

QLineEdit *LineEditAccessible::lineEdit() const
{
    return static_cast<QLineEdit *>(widget());
}

QString LineEditAccessible::readableText() const
{
    return lineEdit()->echoMode() == QLineEdit::Normal ? lineEdit()->text() : QString();
}

bool LineEditAccessible::isEditable() const
{
    return !lineEdit()->isReadOnly() && lineEdit()->echoMode() == QLineEdit::Normal;
}

void LineEditAccessible::setWholeText(const QString &text)
{
    lineEdit()->setText(text);
}

std::pair<int, int> LineEditAccessible::selectedRange() const
{
    const auto *inplace = qobject_cast<const InplaceEditor *>(lineEdit());
    if (!lineEdit()->hasSelectedText() || (inplace && inplace->showsOwnSelection()))
        return {lineEdit()->cursorPosition(), lineEdit()->cursorPosition()};
    return {lineEdit()->selectionStart(), lineEdit()->selectionEnd()};
}

void LineEditAccessible::selectRange(int start, int end)
{
    lineEdit()->setSelection(start, end - start);
}

int LineEditAccessible::caret() const
{
    return lineEdit()->cursorPosition();
}

void LineEditAccessible::typeOverSelection(const QString &text)
{
    lineEdit()->insert(text);
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && lineEdit()->accessibleName().isEmpty())
        return lineEdit()->placeholderText();
    return TextBoxAccessible::text(t);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State s = TextBoxAccessible::state();
    // A password box is typed into all the same; only a reader cannot read or write it.
    s.editable = !lineEdit()->isReadOnly();
    s.readOnly = lineEdit()->isReadOnly();
    s.passwordEdit = lineEdit()->echoMode() != QLineEdit::Normal;
    return s;
}

// The box tells nothing of its layout: a character's place is worked out from its font and
// alignment as the box draws a text that fits (the program's boxes never scroll their text).
QRect LineEditAccessible::characterRect(int offset) const
{
    const QString all = readableText();
    if (offset < 0 || offset >= all.size())
        return QRect();
    QStyleOptionFrame option;
    option.initFrom(lineEdit());
    const QRect contents = lineEdit()->style()->subElementRect(QStyle::SE_LineEditContents, &option, lineEdit());
    const QFontMetrics metrics = lineEdit()->fontMetrics();
    const int textWidth = metrics.horizontalAdvance(all);
    int left = contents.left();
    if (lineEdit()->alignment() & Qt::AlignHCenter)
        left += (contents.width() - textWidth) / 2;
    else if (lineEdit()->alignment() & Qt::AlignRight)
        left += contents.width() - textWidth;
    const int x = left + metrics.horizontalAdvance(all.left(offset));
    const QRect r(x, contents.top() + (contents.height() - metrics.height()) / 2,
                  metrics.horizontalAdvance(all.mid(offset, 1)), metrics.height());
    return ScreenPixels::fromWidget(lineEdit(), r);
}

int LineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = ScreenPixels::toWidget(lineEdit(), point);
    if (!lineEdit()->rect().contains(local))
        return -1;
    return lineEdit()->cursorPositionAt(local);
}

void LineEditAccessible::scrollToSubstring(int startIndex, int)
{
    setCursorPosition(startIndex);
}
