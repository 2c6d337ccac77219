/*
 * Derives the colours of marks, bars, days and the average line from the palette. isDark() chooses
 * between fixed shades for light and dark, while the two day colours are blended from the base and
 * the text by mix().
 */
#include "WeekColors.h"

namespace WeekColors {

bool isDark(const QPalette &palette)
{
    // Base is compared with text and not with a fixed limit, so a mid-grey base counts as dark
    // when its text is lighter.
    return palette.color(QPalette::Base).lightnessF() < palette.color(QPalette::Text).lightnessF();
}

QColor mark(const QPalette &palette, WeekBook::Sheet sheet)
{
    // Deep shades on a light base, light ones on a dark base.
    static const QColor light[] = {QColor(0x1a, 0x7f, 0x37), QColor(0xb4, 0x23, 0x18), QColor(0x0b, 0x5c, 0xad)};
    static const QColor dark[] = {QColor(0x4a, 0xc2, 0x6b), QColor(0xff, 0x8a, 0x80), QColor(0x6c, 0xb6, 0xff)};
    // The sheet's enum value is the index, so both tables must keep the enum's order and hold a
    // colour for each sheet.
    return (isDark(palette) ? dark : light)[int(sheet)];
}

QColor onMark(const QPalette &palette)
{
    return isDark(palette) ? QColor(0x12, 0x12, 0x12) : QColor(Qt::white);
}

QColor unmarkedDay(const QPalette &palette)
{
    // With a white base and black text each channel is 255 - 255 * 0.16 = 214.2, rounded to 214.
    return mix(palette.color(QPalette::Base), palette.color(QPalette::Text), 0.16);
}

QColor uncountedDay(const QPalette &palette)
{
    // Stands out more than unmarkedDay(): the same white and black give 140.
    return mix(palette.color(QPalette::Base), palette.color(QPalette::Text), 0.45);
}

QColor caution(const QPalette &palette)
{
    return mark(palette, WeekBook::Sheet::Indulgence);
}

QColor mix(const QColor &a, const QColor &b, qreal at)
{
    // A share of 0 gives a and 1 gives b; alpha is not carried over.
    const auto channel = [at](int from, int to) { return qRound(from + (to - from) * at); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

QColor bar(const QPalette &palette, WeekBook::Sheet sheet)
{
    static const QColor light[] = {QColor(0x2e, 0x7d, 0x32), QColor(0xd8, 0x4a, 0x05), QColor(0x15, 0x65, 0xc0)};
    static const QColor dark[] = {QColor(0x81, 0xc7, 0x84), QColor(0xff, 0xb7, 0x4d), QColor(0x64, 0xb5, 0xf6)};
    return (isDark(palette) ? dark : light)[int(sheet)];
}

QColor averageLine(const QPalette &palette)
{
    // One colour whatever the sheet, and different from each shade in bar().
    return isDark(palette) ? QColor(0xf4, 0x8f, 0xb1) : QColor(0xad, 0x14, 0x57);
}

} // namespace WeekColors
