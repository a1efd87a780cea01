#include "base/ScreenFit.h"
#include "base/WindowPlaces.h"

#include "base/BaseLog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace
{

// The start of a span of `length` that lies within [first, first + room): as near `start` as it can be, and at
// `first` when it is longer than the room.
int keepWithin(int start, int length, int first, int room)
{
    if (length >= room || start < first) {
        return first;
    }
    return qMin(start, first + room - length);
}

} // namespace

QRect KeepOnArea(const QRect &window, const QRect &area)
{
    if (area.isEmpty()) {
        return window;
    }
    QRect kept = window;
    kept.moveTo(keepWithin(window.x(), window.width(), area.x(), area.width()),
                keepWithin(window.y(), window.height(), area.y(), area.height()));
    return kept;
}

void KeepOnScreen(QWidget *window)
{
    const QRect placed(window->pos(), window->size());
    QScreen *screen = QGuiApplication::screenAt(placed.center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return;
    }
    const QRect kept = KeepOnArea(placed, screen->availableGeometry());
    if (kept.topLeft() != placed.topLeft()) {
        if (kept.height() > screen->availableGeometry().height() ||
            kept.width() > screen->availableGeometry().width()) {
            qCWarning(lcBase) << window->objectName() << "is larger than the screen's free area"
                              << screen->availableGeometry() << "and shows only in part";
        }
        windowsystem::placeWindow(*window, kept.topLeft());
    }
}
