#pragma once

#include <QSize>
#include <memory>

class ToolkitEnvironment;
class VivApplication;

// The main window is laid out in fixed pixels. Where its frame does not fit the screen's available
// area at the desktop's scale, everything the toolkit draws, layout, fonts and pictures together,
// is shrunk by the toolkit's own scale factor until it does. Where it fits, nothing changes.
class ScreenFit
{
public:
    // The smallest share of the desktop's scale the window is shrunk to: its 16-pixel text stays
    // about 11 pixels at 96 dpi, the smallest text desktops write.
    static constexpr double Floor = 0.7;

    // The factor that fits a frame of the given outer size into the available area, both in the
    // desktop's scaled pixels, rounded down to hundredths so that the scaled frame does not miss
    // the area by a rounding; 1 when it fits. It never goes below the floor, nor below the screen's
    // own pixels: the toolkit draws widgets wrongly, with parts left out, below one screen pixel to
    // the layout's pixel. Where the window still does not fit, its page area scrolls.
    static double factor(const QSize &available, const QSize &outer, double desktopScale);

    // Makes the application object, at the scale at which the main window fits its screen.
    static std::unique_ptr<VivApplication> makeApplication(int &argc, char **argv, ToolkitEnvironment &environment);
};
