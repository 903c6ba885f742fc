// Two-colour gradient rectangles.
//
// A 16-bit channel v becomes the 8-bit value ceil(v / 256), held at 255. That
// gives back c exactly for both ways callers widen an 8-bit channel: c << 8
// and c * 255. The first row (vertical) or column (horizontal) of the
// rectangle is exactly the first colour and the last exactly the second;
// position i of n gets c0 + (c1 - c0) * i / (n - 1), rounded to nearest
// (halves away from zero).
#include <algorithm>
#include <cstdlib>

#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/gdi/device_context.h"

namespace {

int Channel8(COLOR16 v) { return std::min(255, (static_cast<int>(v) + 255) >> 8); }

int Interpolate(int c0, int c1, int i, int n) {
  if (n <= 1) return c0;
  int num = (c1 - c0) * i;
  int den = n - 1;
  int q = (2 * std::abs(num) + den) / (2 * den);   // |num| / den rounded, halves up
  return c0 + (num < 0 ? -q : q);
}

}  // namespace

BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
  gdi::DeviceContext* d = gdi::LookupDC(dc);
  if (d == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (vertices == nullptr || mesh == nullptr || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  // Check every index before drawing anything: a bad mesh draws nothing.
  for (ULONG m = 0; m < meshCount; ++m) {
    if (rects[m].UpperLeft >= vertexCount || rects[m].LowerRight >= vertexCount) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }
  gdi::Painter p = d->MakePainter();
  const bool vertical = mode == GRADIENT_FILL_RECT_V;
  for (ULONG m = 0; m < meshCount; ++m) {
    const TRIVERTEX* a = &vertices[rects[m].UpperLeft];
    const TRIVERTEX* b = &vertices[rects[m].LowerRight];
    // The colour runs from the vertex nearer the top (or left) edge.
    if (vertical ? a->y > b->y : a->x > b->x) std::swap(a, b);
    gdi::Rect r(std::min(a->x, b->x), std::min(a->y, b->y), std::max(a->x, b->x), std::max(a->y, b->y));
    if (r.Empty()) continue;
    int r0 = Channel8(a->Red), g0 = Channel8(a->Green), b0 = Channel8(a->Blue);
    int r1 = Channel8(b->Red), g1 = Channel8(b->Green), b1 = Channel8(b->Blue);
    int n = vertical ? r.Height() : r.Width();
    for (int i = 0; i < n; ++i) {
      gdi::Pixel c = (static_cast<gdi::Pixel>(Interpolate(r0, r1, i, n)) << 16) |
                     (static_cast<gdi::Pixel>(Interpolate(g0, g1, i, n)) << 8) |
                     static_cast<gdi::Pixel>(Interpolate(b0, b1, i, n));
      if (vertical) {
        p.FillRect({r.left, r.top + i, r.right, r.top + i + 1}, c);
      } else {
        p.FillRect({r.left + i, r.top, r.left + i + 1, r.bottom}, c);
      }
    }
  }
  return TRUE;
}
