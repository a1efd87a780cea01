#pragma once

#include <functional>

class QWidget;

// Runs `work` once, after `window` has been drawn for the first time, so that the window reaches the screen before
// work that it does not need; when it is not drawn soon (minimised, on a desktop that does not expose it), after a
// short wait. The work is dropped if the window goes first.
void WhenFirstDrawn(QWidget &window, std::function<void()> work);
