#pragma once

class QWidget;

// Runs `ask` on the window at each show event: the toolkit has made the native window by then and not yet mapped
// it, so what is written there is what the window manager reads when it maps the window.
void AskBeforeEachMap(QWidget *window, void (*ask)(QWidget *window));
