#pragma once

class Program;

// Brings the program up: the main window is created (which runs its load sequence), takes the layout for the
// screen's density and is shown.
void StartProgram(Program &program);
