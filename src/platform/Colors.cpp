#include "Colors.h"

#include <algorithm>

namespace Colors {

namespace {

struct RoleColors
{
    QPalette::ColorRole role;
    QRgb normal;
    QRgb disabled;
};

// Qt's default light palette, as the program has always looked on a desktop without a theme.
constexpr RoleColors LightColors[] = {
    {QPalette::WindowText, 0xff000000, 0xffbebebe},
    {QPalette::Button, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xffbebebe},
    {QPalette::BrightText, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xffbebebe},
    {QPalette::Base, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef},
    {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff919191},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
};

QPalette makePalette()
{
    QPalette pal;
    // Roles that a later Qt adds take the highlight, so that none is left to the desktop's theme.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        if (role == QPalette::NoRole)
            continue;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::ColorRole(role), QColor(0x308cc6));
    }
    for (const RoleColors &colors : LightColors) {
        pal.setColor(QPalette::Active, colors.role, QColor::fromRgba(colors.normal));
        pal.setColor(QPalette::Inactive, colors.role, QColor::fromRgba(colors.normal));
        pal.setColor(QPalette::Disabled, colors.role, QColor::fromRgba(colors.disabled));
    }
    return pal;
}

QColor systemColor(TColor c)
{
    const QPalette &pal = palette();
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

const QPalette &palette()
{
    static const QPalette own = makePalette();
    return own;
}

QColor toQColor(TColor c)
{
    if (isSystemColor(c))
        return systemColor(c);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor lighten(TColor c) { return shifted(c, 64); }
TColor darken(TColor c) { return shifted(c, -64); }

} // namespace Colors
