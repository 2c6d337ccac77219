#include "HintStyle.h"

#include "Colors.h"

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

void HintStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Set on the window as it first shows, so a theme changed while the program runs reaches no
    // box or menu either.
    if (widget->isWindow())
        widget->setPalette(Colors::palette());
}
