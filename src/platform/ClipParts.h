#pragma once

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <vector>

// Painting done one rectangle at a time, each under a clip of its own. Under a clip that is not a
// single rectangle, or over 96 rows or more in one call, the toolkit shares the rows of a fill out
// to its thread pool, and starts the pool's threads at the first such paint; for controls of this
// size that costs more than the painting itself. Each pixel comes out as in one pass.
namespace ClipParts {

// The area cut into bands of whole rows, few enough for one call to keep to this thread.
inline std::vector<QRect> rowBands(const QRect &area)
{
    constexpr int BandRows = 64;
    std::vector<QRect> bands;
    for (int top = area.top(); top <= area.bottom(); top += BandRows)
        bands.emplace_back(area.left(), top, area.width(), std::min(BandRows, area.bottom() + 1 - top));
    return bands;
}

// Calls paint(part) for each rectangle of parts, with the painter clipped to that rectangle.
template<typename Parts, typename Paint>
void paintEach(QPainter &painter, const Parts &parts, Paint paint)
{
    for (const QRect &part : parts) {
        painter.save();
        painter.setClipRect(part, Qt::IntersectClip);
        paint(part);
        painter.restore();
    }
}

} // namespace ClipParts
