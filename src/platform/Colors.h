#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// A colour value as the program stores it: $00BBGGRR for an RGB colour (red in the lowest byte),
// or $80000000 plus an index for a system colour, resolved from the program's own palette each
// time it is used.
using TColor = quint32;

namespace Colors {

constexpr TColor rgb(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clSystemBit = 0x80000000;
constexpr TColor clHighlight = 0x8000000D;
constexpr TColor clHighlightText = 0x8000000E;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clGrayText = 0x80000011;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clBtnHighlight = 0x80000014;
constexpr TColor clInfoBk = 0x80000018;

// The page colour that start-up gives to pages, cells, text boxes and buttons,
// and the colour of the sheets' title cells.
constexpr TColor PageColor = rgb(219, 226, 166);
constexpr TColor TitleCellColor = rgb(207, 200, 124);

constexpr bool isSystemColor(TColor c) { return (c & clSystemBit) != 0; }

// The program's own palette: the light desktop colours that Qt gives by default, every role of
// every group set. The pages, cells and buttons have fixed colours, so their texts must not take a
// dark theme's light text colour; the main window keeps this palette whatever the desktop's theme,
// and the system colours resolve through it, so the look is the same under any theme.
const QPalette &palette();

// Resolves system colours through the program's own palette.
QColor toQColor(TColor c);

// Each channel raised (lowered) by 64, capped at 255 (floored at 0); system colours resolved first.
TColor lighten(TColor c);
TColor darken(TColor c);

} // namespace Colors
