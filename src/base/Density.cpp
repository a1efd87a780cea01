#include "base/Density.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

bool IsDefaultDensity(double logicalDotsPerInchX, double)
{
    // A scaling desktop reports 96 to the programs it scales and Qt scales the whole window from the designed
    // layout: the scale factor has no part in the test.
    return std::lround(logicalDotsPerInchX) == 96;
}

bool IsDefaultDensity()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return true;
    }
    return IsDefaultDensity(screen->logicalDotsPerInchX(), screen->devicePixelRatio());
}
