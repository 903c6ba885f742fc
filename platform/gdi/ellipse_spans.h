// Which pixels of a row an ellipse covers.
//
// The ellipse inscribed in a box covers the pixels whose centres lie inside
// or on it. Worked in doubled integer coordinates, so the shape is exactly
// symmetric about both axes of the box and touches all four of its sides.
#pragma once

#include "platform/gdi/geometry.h"

namespace gdi {

// The covered pixels of row y as [*left, *right); false when none.
// box must be non-empty and at most 32767 pixels wide and high.
bool EllipseRowSpan(const Rect& box, int y, int* left, int* right);

}  // namespace gdi
