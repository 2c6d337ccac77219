#include "HintStyle.h"

#include "Colors.h"

#include <QLabel>
#include <QWidget>

HintStyle::HintStyle(QStyle *base)
    : QProxyStyle(base)
{
}

int HintStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return m_hintPause;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

namespace {

const char *const DesktopLook = "vivelta.desktopLook";

bool followsDesktopTheme(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->property(DesktopLook).toBool())
            return true;
    }
    return false;
}

} // namespace

void HintStyle::followDesktopTheme(QWidget *window)
{
    window->setProperty(DesktopLook, true);
}

void HintStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Set on the window as it first shows, so a theme changed while the program runs reaches no
    // box or menu either.
    if (widget->isWindow() && !followsDesktopTheme(widget))
        widget->setPalette(Colors::palette());
    // A hint can hold what a data file holds, an item's name among it: it is shown as the
    // characters it is, never read as markup.
    if (auto *tip = qobject_cast<QLabel *>(widget); tip && widget->inherits("QTipLabel"))
        tip->setTextFormat(Qt::PlainText);
}
