// Drawing helpers of the month view: the header's shaded band and a
// one-pixel frame filled with a brush.
#pragma once

#include "platform/api/gdi.h"
#include "platform/api/user.h"

// A two-colour gradient over rect from base to its darker shade (see
// DarkerShade), top to bottom when vertical, else left to right.
void FillShadedBand(HDC dc, const RECT& rect, COLORREF base, int amount, bool vertical);

// Fills the four one-pixel edges of rect (top, right, bottom, left) with
// brush; false as soon as one fill fails.
bool DrawFrameWithBrush(HDC dc, const RECT& rect, HBRUSH brush);
