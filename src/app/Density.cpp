#include "app/Density.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

bool IsDefaultDensity(double logicalDotsPerInchX, double devicePixelRatio)
{
    // Qt keeps the logical figure at 96 and scales instead, so the device figure is their product.
    return std::lround(logicalDotsPerInchX * devicePixelRatio) == 96;
}

bool IsDefaultDensity()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return true;
    }
    return IsDefaultDensity(screen->logicalDotsPerInchX(), screen->devicePixelRatio());
}
