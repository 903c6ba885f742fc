// Fonts: FreeType faces found through fontconfig, scaled to pixel sizes, with
// a glyph cache per (face, size, weight, slant).
//
// Face names: "MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "System", "Arial"
// and the empty name map to "Liberation Sans" (then DejaVu Sans, then any
// sans face fontconfig offers); other names go to fontconfig as they are.
// Weight 600 and above asks for the bold face and emboldens the outlines when
// the face found is not bold. A character missing from the face is taken
// from "WenQuanYi Micro Hei" or, failing that, from any face fontconfig finds
// holding it; otherwise the face's missing-glyph box is drawn.
//
// Metrics, for an em of e pixels and the face's Windows ascent A and descent
// D (OS/2 table, else the hhea values) in units of U per em:
//   lfHeight < 0: e = -lfHeight; ascent = ceil(A e / U), descent = ceil(D e / U)
//   lfHeight > 0: the cell height c = lfHeight is kept exactly:
//                 ascent = round(A c / (A + D)), descent = c - ascent,
//                 e = round(U c / (A + D))
//   lfHeight = 0: as -12 at 96 dpi, scaled to the device's vertical dpi
//   height = ascent + descent; internal leading = height - e;
//   external leading = the face's line gap scaled and rounded (0 for the
//   Liberation faces at small sizes).
// Glyphs are rendered by FreeType's grayscale rasterizer (anti-aliased) with
// hinting, and advance by whole pixels; there is no kerning, as in GDI.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/api/gdi.h"

namespace gdi {

struct Glyph {
  int width = 0;    // coverage bitmap size
  int rows = 0;
  int left = 0;     // bitmap's left edge from the pen position
  int top = 0;      // bitmap's top row above the baseline
  int advance = 0;  // whole pixels
  std::vector<std::uint8_t> coverage;   // width * rows, 0..255
};

struct FontMetrics {
  int emPixels = 0;
  int ascent = 0;
  int descent = 0;
  int height = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = FW_NORMAL;
  bool italic = false;
};

struct FaceEntry;   // a loaded FreeType face (font_engine.cpp)

class ScaledFont {
 public:
  ScaledFont(FaceEntry* face, int emPixels, bool bold, bool italic, const FontMetrics& metrics)
      : face_(face), em_(emPixels), bold_(bold), italic_(italic), metrics_(metrics) {}
  const FontMetrics& Metrics() const { return metrics_; }
  // The glyph of a Unicode character; control characters have no ink and no width.
  const Glyph& GlyphFor(char32_t c);
  int Advance(char32_t c) { return GlyphFor(c).advance; }
  void SetAverageWidth(int width) { metrics_.aveCharWidth = width; }
  // The family name of the main face, as UTF-8.
  const char* FamilyName() const;

 private:
  FaceEntry* face_;
  int em_;
  bool bold_;
  bool italic_;
  FontMetrics metrics_;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

// The scaled font for a LOGFONT at the device's current vertical dpi; null
// when no face at all could be loaded (no fonts installed).
ScaledFont* FontFor(const LOGFONT& font);

}  // namespace gdi
