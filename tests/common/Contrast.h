#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <cmath>

// How far apart two colours are to the eye, as the web's accessibility guidelines measure it:
// from 1 (the same) to 21 (black on white).
inline double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text's contrast in a piece of the screen: the commonest colour is the background, and the
// text is the pixel that stands out from it the most (the core of a glyph, not its smoothed edge).
inline double textContrast(const QImage &img, QColor *background = nullptr)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++counts[img.pixel(x, y)];
    QRgb common = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(common))
            common = it.key();
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(it.key()), QColor(common)));
    if (background)
        *background = QColor(common);
    return best;
}

// A dark theme as desktops give it: light text on dark windows, fields and buttons.
inline QPalette darkDesktopPalette()
{
    QPalette pal;
    const QColor window(53, 53, 53);
    const QColor field(42, 42, 42);
    const QColor text(240, 240, 240);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, window);
        pal.setColor(group, QPalette::WindowText, text);
        pal.setColor(group, QPalette::Base, field);
        pal.setColor(group, QPalette::AlternateBase, window);
        pal.setColor(group, QPalette::Text, text);
        pal.setColor(group, QPalette::Button, window);
        pal.setColor(group, QPalette::ButtonText, text);
        pal.setColor(group, QPalette::Light, QColor(90, 90, 90));
        pal.setColor(group, QPalette::Dark, QColor(35, 35, 35));
        pal.setColor(group, QPalette::ToolTipBase, window);
        pal.setColor(group, QPalette::ToolTipText, text);
        pal.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    return pal;
}
