#include "WeekColors.h"

#include <cmath>

namespace WeekColors {

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Base).lightnessF() < palette.color(QPalette::Text).lightnessF();
}

QColor mark(const QPalette &palette, WeekBook::Sheet sheet)
{
    // Deep shades on a light base, light ones on a dark base.
    static const QColor light[] = {QColor(0x1a, 0x7f, 0x37), QColor(0xb4, 0x23, 0x18), QColor(0x0b, 0x5c, 0xad)};
    static const QColor dark[] = {QColor(0x4a, 0xc2, 0x6b), QColor(0xff, 0x8a, 0x80), QColor(0x6c, 0xb6, 0xff)};
    return (isDark(palette) ? dark : light)[int(sheet)];
}

QColor onMark(const QPalette &palette)
{
    return isDark(palette) ? QColor(0x12, 0x12, 0x12) : QColor(Qt::white);
}

QColor unmarkedDay(const QPalette &palette)
{
    return mix(palette.color(QPalette::Base), palette.color(QPalette::Text), 0.16);
}

QColor uncountedDay(const QPalette &palette)
{
    return mix(palette.color(QPalette::Base), palette.color(QPalette::Text), 0.45);
}

QColor caution(const QPalette &palette)
{
    return mark(palette, WeekBook::Sheet::Indulgence);
}

QColor mix(const QColor &a, const QColor &b, qreal at)
{
    const auto channel = [at](int from, int to) { return qRound(from + (to - from) * at); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

qreal contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &color) {
        const auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace WeekColors
