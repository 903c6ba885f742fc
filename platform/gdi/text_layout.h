// Measuring and drawing runs of text with a scaled font.
//
// A run is a line of Unicode characters. Its cell is the box from the pen's x
// to x + width and from the line's top to top + the font's height; glyphs sit
// on the baseline at top + ascent.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/painter.h"

namespace gdi {

// UTF-16 to characters; an unpaired surrogate becomes U+FFFD.
std::u32string DecodeUtf16(const WCHAR* text, size_t count);

// Tab stops every 8 average character widths from the run's start, when tabs expand.
struct RunOptions {
  bool expandTabs = false;
  const int* dx = nullptr;   // ExtTextOut's per-character advances, or null
};

// The width of a run in pixels.
int RunWidth(ScaledFont& font, const std::u32string& run, const RunOptions& options = {});
// The x of character i's left edge from the run's start (i may equal size()).
int RunOffset(ScaledFont& font, const std::u32string& run, size_t i, const RunOptions& options = {});

// Draws a run's glyphs with the top-left of its cell at logical (x, top).
// underline/strikeOut draw the font's lines; underlineIndex (or npos) is one
// character to underline (the '&' prefix).
void DrawRun(Painter& painter, ScaledFont& font, int x, int top, const std::u32string& run, Pixel color,
             bool underline, bool strikeOut, size_t underlineIndex, const RunOptions& options = {});

}  // namespace gdi
