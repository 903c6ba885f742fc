/*
 * Turns UTF-16 into whole characters, then measures and draws them as a single line. Measuring and
 * drawing share AdvanceAt, so a run's drawn width matches the width callers used to align it,
 * provided both get the same options. Nothing is kept between calls; the pen position is summed
 * afresh from the run's start.
 */
#include "platform/gdi/text_layout.h"

#include <algorithm>

namespace gdi {

std::u32string DecodeUtf16(const WCHAR* text, size_t count) {
  std::u32string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    out.push_back(c);
  }
  return out;
}

namespace {

int AdvanceAt(ScaledFont& font, const std::u32string& run, size_t i, int x, const RunOptions& options) {
  // Caller's advances override everything, tabs included, and need one entry per character.
  if (options.dx != nullptr) return options.dx[i];
  if (run[i] == U'\t' && options.expandTabs) {
    // At least 1, to avoid dividing by zero. With an average width of 5 the stops are 40 apart: a
    // tab at 43 advances 37, and one at 40 a full 40.
    int stop = std::max(1, font.Metrics().aveCharWidth * 8);
    return (x / stop + 1) * stop - x;
  }
  return font.Advance(run[i]);
}

}  // namespace

int RunOffset(ScaledFont& font, const std::u32string& run, size_t i, const RunOptions& options) {
  int x = 0;
  for (size_t k = 0; k < i && k < run.size(); ++k) x += AdvanceAt(font, run, k, x, options);
  return x;
}

int RunWidth(ScaledFont& font, const std::u32string& run, const RunOptions& options) {
  return RunOffset(font, run, run.size(), options);
}

void DrawRun(Painter& painter, ScaledFont& font, int x, int top, const std::u32string& run, Pixel color,
             bool underline, bool strikeOut, size_t underlineIndex, const RunOptions& options) {
  const FontMetrics& m = font.Metrics();
  const int baseline = top + m.ascent;
  const int thickness = std::max(1, m.emPixels / 14);
  const int underlineY = baseline + std::max(1, m.descent / 3);
  int pen = 0;
  for (size_t i = 0; i < run.size(); ++i) {
    const Glyph& g = font.GlyphFor(run[i]);
    // A glyph without coverage draws nothing but still advances the pen.
    if (!g.coverage.empty()) {
      painter.BlendCoverage(x + pen + g.left, baseline - g.top, g.coverage.data(), g.width, g.rows, g.width, color);
    }
    int advance = AdvanceAt(font, run, i, pen, options);
    if (i == underlineIndex) painter.FillRect(Rect(x + pen, underlineY, x + pen + advance, underlineY + thickness), color);
    pen += advance;
  }
  if (underline) painter.FillRect(Rect(x, underlineY, x + pen, underlineY + thickness), color);
  if (strikeOut) {
    int y = baseline - m.ascent * 3 / 10;
    painter.FillRect(Rect(x, y, x + pen, y + thickness), color);
  }
}

}  // namespace gdi
