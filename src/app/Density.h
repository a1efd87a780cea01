#pragma once

// True when the primary screen has exactly 96 device pixels per inch. The window designs are drawn for
// that density; any other one gets the alternative layouts. Evaluated anew at each use.
bool IsDefaultDensity();

// The same test over a screen's figures, for callers and tests that have them at hand.
bool IsDefaultDensity(double logicalDotsPerInchX, double devicePixelRatio);
