/*
 * Picks a sheet's fill and the colour drawn on it by the luminance of the palette's base, and
 * works out the contrast of two colours from the same luminance.
 */
#include "SheetColors.h"

#include <cmath>

namespace SheetColors {

namespace {

// Runs from 0 for black to 1 for white; each channel is made linear before it is weighted, and the
// weights add up to 1.
qreal luminance(const QColor &color)
{
    const auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

bool isDark(const QPalette &palette)
{
    // At 0.18 white and black contrast about equally with the base: 1.05 / 0.23 is 4.57 and 0.23 /
    // 0.05 is 4.6.
    return luminance(palette.color(QPalette::Base)) < 0.18;
}

QColor fill(WeekBook::Sheet sheet, const QPalette &palette)
{
    using Sheet = WeekBook::Sheet;
    const bool dark = isDark(palette);
    switch (sheet) {
    case Sheet::Health:
        return dark ? QColor(0x81, 0xc7, 0x84) : QColor(0x2e, 0x7d, 0x32);
    case Sheet::Indulgence:
        return dark ? QColor(0xef, 0x9a, 0x9a) : QColor(0xc6, 0x28, 0x28);
    case Sheet::Exercise:
        return dark ? QColor(0x90, 0xca, 0xf9) : QColor(0x15, 0x65, 0xc0);
    }
    return palette.color(QPalette::Highlight);
}

QColor onFill(const QPalette &palette)
{
    return isDark(palette) ? QColor(0x12, 0x12, 0x12) : QColor(Qt::white);
}

qreal contrast(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter: black and
    // white give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace SheetColors
