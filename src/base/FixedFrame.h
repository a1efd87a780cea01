#pragma once

class QWidget;

// A window of fixed size (About, Tag Info, a message box) asks the window manager for a frame that offers no
// maximise, no resize and no minimise: its size hints alone (minimum equal to maximum) leave some window managers
// offering maximise, and the toolkit's own frame hints ask for a resizable frame whatever the size. Each time the
// window is shown its frame hints (_MOTIF_WM_HINTS) name only moving and closing, and a border, a title and the
// window menu. Outside X this does nothing.
void AskFixedFrame(QWidget *window);
