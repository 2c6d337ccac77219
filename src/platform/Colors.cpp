#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace Colors {

namespace {

QColor systemColor(TColor c)
{
    const QPalette pal = QGuiApplication::palette();
    switch (c) {
    case clHighlight: return pal.color(QPalette::Active, QPalette::Highlight);
    case clHighlightText: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case clWindowText: return pal.color(QPalette::Active, QPalette::WindowText);
    case clBtnFace: return pal.color(QPalette::Active, QPalette::Button);
    case clBtnShadow: return pal.color(QPalette::Active, QPalette::Dark);
    case clGrayText: return pal.color(QPalette::Disabled, QPalette::Text);
    case clBtnText: return pal.color(QPalette::Active, QPalette::ButtonText);
    case clBtnHighlight: return pal.color(QPalette::Active, QPalette::Light);
    case clInfoBk: return pal.color(QPalette::Active, QPalette::ToolTipBase);
    default: return pal.color(QPalette::Active, QPalette::Window);
    }
}

TColor shifted(TColor c, int delta)
{
    const QColor q = toQColor(c);
    auto clamp = [delta](int v) { return std::clamp(v + delta, 0, 255); };
    return rgb(clamp(q.red()), clamp(q.green()), clamp(q.blue()));
}

} // namespace

QColor toQColor(TColor c)
{
    if (isSystemColor(c))
        return systemColor(c);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor fromQColor(const QColor &c)
{
    return rgb(c.red(), c.green(), c.blue());
}

TColor lighten(TColor c) { return shifted(c, 64); }
TColor darken(TColor c) { return shifted(c, -64); }

} // namespace Colors
