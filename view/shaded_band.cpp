/*
 * Fills rectangles with a gradient from a base colour to its darker shade, and draws one-pixel
 * frames with a brush.
 */
#include "view/shaded_band.h"

#include "view/colour_hsl.h"

namespace {
TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour) {
  TRIVERTEX v{};
  v.x = x;
  v.y = y;
  v.Red = VertexChannel(GetRValue(colour));
  v.Green = VertexChannel(GetGValue(colour));
  v.Blue = VertexChannel(GetBValue(colour));
  v.Alpha = 0;
  return v;
}
}  // namespace

void FillShadedBand(HDC dc, const RECT& rect, COLORREF base, int amount, bool vertical) {
  // The two vertices are opposite corners, base at the top left; the mesh refers to them by index.
  TRIVERTEX vertices[2] = {Vertex(rect.left, rect.top, base),
                           Vertex(rect.right, rect.bottom, DarkerShade(base, amount))};
  GRADIENT_RECT mesh{0, 1};
  GradientFill(dc, vertices, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

bool DrawFrameWithBrush(HDC dc, const RECT& r, HBRUSH brush) {
  // FillRect leaves out the right and bottom edges, so these four strips lie wholly inside r.
  const RECT edges[4] = {
      {r.left, r.top, r.right, r.top + 1},
      {r.right - 1, r.top, r.right, r.bottom},
      {r.left, r.bottom - 1, r.right, r.bottom},
      {r.left, r.top, r.left + 1, r.bottom},
  };
  int result = 0;
  for (const RECT& edge : edges) {
    result = FillRect(dc, &edge, brush);
    // Stops at the first failed strip, so on false part of the frame may already be drawn.
    if (!result) return false;
  }
  return result != 0;
}
