#pragma once

// Settles how the program talks to the window system. Call before the QApplication is made.
void ChooseDisplayConnection();
