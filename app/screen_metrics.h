// The screen's resolution and border width, read once at start-up, and the
// fonts made for it. Every length the month view draws is scaled from these.
#pragma once

#include "platform/afx/afx.h"
#include "view/calendar_state.h"

// g_logPixelsX, g_logPixelsY (LOGPIXELSX, LOGPIXELSY of dc) and
// g_borderWidth (SM_CXBORDER) into state.
void ReadScreenMetrics(CDC* dc, CalendarState& state);

// The character height, negative as the platform wants it for a height in
// pixels, of a font of `points` at `logPixelsY`: -(int)(dpi x points / 72 + 0.5).
constexpr int FontHeightForPoints(int points, int logPixelsY) {
  return -static_cast<int>(logPixelsY * points * (1.0 / 72) + 0.5);
}

// A new font of the caller's, made for dc's vertical resolution; null when
// the platform refuses it.
CFont* MakeScreenFont(int points, int charset, bool bold, CDC* dc, LPCWSTR face);
