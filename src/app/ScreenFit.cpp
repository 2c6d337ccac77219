#include "ScreenFit.h"

#include "ToolkitEnvironment.h"
#include "platform/VivApplication.h"
#include "pages/MainWindow.h"

#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

double ScreenFit::factor(const QSize &available, const QSize &outer, double desktopScale)
{
    if (available.width() >= outer.width() && available.height() >= outer.height())
        return 1.0;
    const double fit = std::min(double(available.width()) / outer.width(), double(available.height()) / outer.height());
    const double floor = std::max(Floor, std::ceil(100 / desktopScale) / 100);
    return std::min(1.0, std::max(floor, std::floor(fit * 100) / 100));
}

std::unique_ptr<VivApplication> ScreenFit::makeApplication(int &argc, char **argv, ToolkitEnvironment &environment)
{
    // The toolkit takes the arguments it knows out of argv; a second application object must see
    // them as well.
    const int givenCount = argc;
    const std::vector<char *> given(argv, argv + argc + 1);
    auto app = std::make_unique<VivApplication>(argc, argv);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return app;
    const QSize outer = QSize(MainWindow::ClientWidth, MainWindow::ClientHeight).grownBy(MainWindow::NominalFrame);
    const double scale = factor(screen->availableGeometry().size(), outer, screen->devicePixelRatio());
    if (scale >= 1.0)
        return app;
    // The toolkit reads its scale factor only while the application object is made: the only way
    // to shrink everything it draws alike is to make that object again with the factor set.
    app.reset();
    environment.scaleBy(scale);
    argc = givenCount;
    std::copy(given.begin(), given.end(), argv);
    return std::make_unique<VivApplication>(argc, argv);
}
