#include "HintStyle.h"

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
