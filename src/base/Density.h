#pragma once

// True when the primary screen's logical density is exactly 96 dots per inch. The window designs are drawn for
// that density; any other logical density (a font DPI of 120 with scaling off, 72, 144) gets the alternative
// layouts. A scaled screen (125 %, 200 %) reports 96 and keeps the designed layout, which Qt scales as a whole.
// Evaluated anew at each use.
bool IsDefaultDensity();

// The same test over a screen's figures, for callers and tests that have them at hand. The device pixel ratio
// is taken and ignored: the scale factor never decides the layout.
bool IsDefaultDensity(double logicalDotsPerInchX, double devicePixelRatio);
