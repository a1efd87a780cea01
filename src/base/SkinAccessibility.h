#pragma once

class QWidget;

// What screen readers and other assistive tools find in the skinned windows. An image element (SkinImage) is a
// button there, with a press action that acts as a click of the left button does; the seek thumb and other kinds
// of image keep the toolkit's plain view. A window or panel of a skinned window lists only the elements a user can
// reach: a hidden element (a value field, a list not in force) and an image that lets the mouse through (a key
// shown lit in the background) are not among its children.
//
// Installs the toolkit's accessibility factory for this; any number of calls.
void UseSkinAccessibility();

namespace skinaccessibility
{

// Whether a screen reader finds `element` among its parent's children.
bool exposed(const QWidget *element);

} // namespace skinaccessibility
