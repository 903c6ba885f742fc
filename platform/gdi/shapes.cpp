// Filled and outlined figures, lines and single pixels.
//
// Rectangle and Ellipse draw their pen inside the box: a pen of width w is a
// ring of w pixels along the inside of the box and the brush fills what is
// left, so the visible figure, outline included, is exactly the box. A null
// pen leaves the ring out and the brush then fills the whole box; a hollow
// brush fills nothing. Lines leave out their end point.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/ellipse_spans.h"
#include "platform/gdi/object_table.h"

using gdi::DeviceContext;
using gdi::Painter;
using gdi::Pixel;
using gdi::Rect;

namespace {

// Ellipse refuses a box wider or higher than this with ERROR_INVALID_PARAMETER; the other figures
// do not test it.
constexpr int kMaxFigure = 32767;

// Sets the last error itself, so on null a caller only has to return its own failure value.
DeviceContext* Checked(HDC dc) {
  DeviceContext* d = gdi::LookupDC(dc);
  if (d == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return d;
}

// The pen width that draws (0 for a null pen).
int PenWidth(const DeviceContext& d, Pixel* color) {
  // A handle that names no pen counts as a null pen. The colour is left untouched when 0 is
  // returned, so callers test the width before using it.
  const gdi::GdiObject* o = gdi::LookupObject(d.state.pen, gdi::ObjectKind::Pen);
  if (o == nullptr || o->pen.style == PS_NULL) return 0;
  *color = gdi::ToPixel(o->pen.color);
  return o->pen.width;
}

// False for a hollow brush.
bool BrushColor(const DeviceContext& d, Pixel* color) {
  // On false the colour is not written; an unresolvable brush is treated like a hollow one.
  gdi::BrushData b;
  if (!gdi::ResolveBrush(d.state.brush, &b) || b.hollow) return false;
  *color = gdi::ToPixel(b.color);
  return true;
}

// Puts swapped corners in order: (10, 8, 2, 3) becomes (2, 3, 10, 8). Equal coordinates still give
// an empty box, which callers handle.
Rect Normalized(int left, int top, int right, int bottom) {
  return Rect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}

// The pixels of a pen at point (x, y): one pixel, or a width x width square
// centred on it for a wide pen.
void Stamp(Painter& p, int x, int y, int width, Pixel color) {
  if (width <= 1) {
    p.SetPixel(x, y, color);
    return;
  }
  // An odd width is centred: 3 covers x-1 to x+1. An even width cannot be, and leans up and left:
  // 4 covers x-2 to x+1.
  int half = width / 2;
  p.FillRect(Rect::FromSize(x - half, y - half, width, width), color);
}

// Bresenham from (x0, y0) towards (x1, y1), the end point left out.
void DrawLine(Painter& p, int x0, int y0, int x1, int y1, int width, Pixel color) {
  // dy is kept negative so that err holds the sum of both distances. From (0,0) to (3,1), err
  // starts at 3 - 1 = 2 and the pixels are (0,0), (1,0), (2,1); the loop stops on reaching (3,1)
  // without stamping it. A line that starts at its end point draws nothing.
  int dx = std::abs(x1 - x0);
  int dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1;
  int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0;
  int y = y0;
  while (x != x1 || y != y1) {
    Stamp(p, x, y, width, color);
    // Both tests below must use this one value, taken before err changes; when both hold, the step
    // is diagonal.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// The handle must already have passed Checked, because the result of this second lookup is not
// tested.
void FillWithColor(HDC dc, const Rect& r, Pixel color) {
  DeviceContext* d = gdi::LookupDC(dc);
  d->MakePainter().FillRect(r, color);
}

// The opening of Polyline and Polygon: a valid DC and at least two points
// (else ERROR_INVALID_PARAMETER). Null when either is missing.
DeviceContext* CheckedPoints(HDC dc, const POINT* points, int count) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return nullptr;
  if (points == nullptr || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return d;
}

}  // namespace

// Uses the brush passed in, not the one selected into the DC. A hollow brush paints nothing but
// still counts as success.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return 0;
  gdi::BrushData b;
  if (rect == nullptr || !gdi::ResolveBrush(brush, &b)) {
    // A null rect is reported first, because the brush is not resolved in that case.
    SetLastError(rect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!b.hollow) FillWithColor(dc, Rect(*rect), gdi::ToPixel(b.color));
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return 0;
  gdi::BrushData b;
  if (rect == nullptr || !gdi::ResolveBrush(brush, &b)) {
    SetLastError(rect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0;
  }
  Rect r(*rect);
  if (r.Empty() || b.hollow) return 1;
  Painter p = d->MakePainter();
  Pixel c = gdi::ToPixel(b.color);
  // Four one-pixel strips inside the rectangle. The corners are painted twice, which does no harm
  // with a plain fill. The Empty test above guarantees at least one row and column, so no strip
  // leaves the rectangle.
  p.FillRect({r.left, r.top, r.right, r.top + 1}, c);
  p.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
  p.FillRect({r.left, r.top, r.left + 1, r.bottom}, c);
  p.FillRect({r.right - 1, r.top, r.right, r.bottom}, c);
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr || rect == nullptr) return FALSE;
  d->MakePainter().InvertRect(Rect(*rect));
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr || rect == nullptr) return FALSE;
  Rect r(*rect);
  if (r.Empty()) return TRUE;
  Painter p = d->MakePainter();
  // Every other pixel of the frame, by position, so a second call restores
  // exactly what the first changed (corners are visited once).
  auto dot = [&](int x, int y) {
    // The parity of x + y decides, so the dots depend on position and not on where the rectangle
    // starts. For (0,0)-(4,3) the top row inverts x = 0 and 2, and in row 1 only the right edge at
    // x = 3 is inverted.
    if (((x + y) & 1) == 0) p.XorPixel(x, y, 0x00FFFFFF);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // In a rectangle one pixel high both rows are the same, and a second XOR would undo the first.
    if (r.bottom - 1 != r.top) dot(x, r.bottom - 1);
  }
  // The top and bottom rows already include the corners, so the sides skip them.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 != r.left) dot(r.right - 1, y);
  }
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return FALSE;
  Rect box = Normalized(left, top, right, bottom);
  if (box.Empty()) return TRUE;
  Painter p = d->MakePainter();
  Pixel penColor = 0;
  Pixel brushColor = 0;
  int w = PenWidth(*d, &penColor);
  // With no pen w is 0 and inner stays the whole box. A 10 x 6 box with a pen of 2 leaves 6 x 2
  // for the brush; with a pen of 3 no height is left and only the pen shows.
  Rect inner = box.Inflated(-w, -w);
  if (inner.Empty()) inner = Rect{};
  if (BrushColor(*d, &brushColor) && !inner.Empty()) p.FillRect(inner, brushColor);
  if (w > 0) {
    int ring = w;
    // The min and max calls keep a pen thicker than the box inside it: with a height of 4 and a
    // ring of 6, this strip ends at the box's bottom.
    p.FillRect({box.left, box.top, box.right, std::min(box.bottom, box.top + ring)}, penColor);
    p.FillRect({box.left, std::max(box.top, box.bottom - ring), box.right, box.bottom}, penColor);
    p.FillRect({box.left, box.top, std::min(box.right, box.left + ring), box.bottom}, penColor);
    p.FillRect({std::max(box.left, box.right - ring), box.top, box.right, box.bottom}, penColor);
  }
  return TRUE;
}

// Opens as Rectangle does (a valid DC, the box normalized, nothing to draw
// when it is empty); the figure's own limit comes between, so the four
// lines stay written out in each.
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return FALSE;
  Rect box = Normalized(left, top, right, bottom);
  if (box.Empty()) return TRUE;
  if (box.Width() > kMaxFigure || box.Height() > kMaxFigure) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Painter p = d->MakePainter();
  Pixel penColor = 0;
  Pixel brushColor = 0;
  int w = PenWidth(*d, &penColor);
  bool fill = BrushColor(*d, &brushColor);
  // The ring is what lies between the ellipse of the box and the ellipse of this smaller box,
  // worked out row by row below.
  Rect inner = box.Inflated(-w, -w);
  for (int y = box.top; y < box.bottom; ++y) {
    int ol = 0;
    int or_ = 0;
    if (!gdi::EllipseRowSpan(box, y, &ol, &or_)) continue;
    int il = 0;
    int ir = 0;
    bool hasInner = !inner.Empty() && gdi::EllipseRowSpan(inner, y, &il, &ir);
    if (!hasInner) {
      // The whole row belongs to the ring (or, without a pen, to the fill).
      if (w > 0) {
        p.FillRect({ol, y, or_, y + 1}, penColor);
      } else if (fill) {
        p.FillRect({ol, y, or_, y + 1}, brushColor);
      }
      continue;
    }
    if (fill) p.FillRect({il, y, ir, y + 1}, brushColor);
    if (w > 0) {
      // The ring's part of this row is the two pieces on either side of the inner span, [ol, il)
      // and [ir, or_), so pen and brush do not overlap.
      p.FillRect({ol, y, il, y + 1}, penColor);
      p.FillRect({ir, y, or_, y + 1}, penColor);
    }
  }
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return FALSE;
  Pixel color = 0;
  int w = PenWidth(*d, &color);
  if (w > 0) {
    Painter p = d->MakePainter();
    DrawLine(p, d->state.current.x, d->state.current.y, x, y, w, color);
  }
  // The position moves even when the pen draws nothing. A following LineTo starts here and so
  // draws the point this line left out.
  d->state.current = gdi::Point(x, y);
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  DeviceContext* d = CheckedPoints(dc, points, count);
  if (d == nullptr) return FALSE;
  Pixel color = 0;
  int w = PenWidth(*d, &color);
  if (w == 0) return TRUE;
  Painter p = d->MakePainter();
  for (int i = 1; i < count; ++i) DrawLine(p, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, w, color);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  DeviceContext* d = CheckedPoints(dc, points, count);
  if (d == nullptr) return FALSE;
  Painter p = d->MakePainter();
  Pixel brushColor = 0;
  if (BrushColor(*d, &brushColor)) {
    // Even-odd fill of the pixels whose centres lie inside.
    int top = points[0].y;
    int bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
      top = std::min<int>(top, points[i].y);
      bottom = std::max<int>(bottom, points[i].y);
    }
    std::vector<double> xs;
    for (int y = top; y < bottom; ++y) {
      double cy = y + 0.5;
      xs.clear();
      for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        if ((a.y <= cy) == (b.y <= cy)) continue;
        xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        int from = static_cast<int>(std::ceil(xs[k] - 0.5));
        int to = static_cast<int>(std::ceil(xs[k + 1] - 0.5));
        p.FillRect({from, y, to, y + 1}, brushColor);
      }
    }
  }
  Pixel penColor = 0;
  int w = PenWidth(*d, &penColor);
  if (w > 0) {
    for (int i = 0; i < count; ++i) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % count];
      DrawLine(p, a.x, a.y, b.x, b.y, w, penColor);
    }
  }
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return CLR_INVALID;
  Painter p = d->MakePainter();
  if (!p.Visible(x, y)) return CLR_INVALID;
  p.SetPixel(x, y, gdi::ToPixel(color));
  // Returns the requested colour without its top byte; the pixel is not read back.
  return color & 0x00FFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return CLR_INVALID;
  Pixel px = 0;
  if (!d->MakePainter().GetPixel(x, y, &px)) return CLR_INVALID;
  return gdi::ToColorRef(px);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return FALSE;
  // A negative size extends left or up from the start: x = 10 with width -4 covers 6 to 10.
  Rect r = Normalized(x, y, x + width, y + height);
  Painter p = d->MakePainter();
  Pixel brushColor = 0;
  switch (rop) {
    case PATCOPY:
      // A hollow brush leaves the pixels alone and the call still succeeds. DSTINVERT, BLACKNESS
      // and WHITENESS do not look at the brush.
      if (BrushColor(*d, &brushColor)) p.FillRect(r, brushColor);
      return TRUE;
    case PATINVERT:
      if (BrushColor(*d, &brushColor)) {
        for (int yy = r.top; yy < r.bottom; ++yy) {
          for (int xx = r.left; xx < r.right; ++xx) p.XorPixel(xx, yy, brushColor);
        }
      }
      return TRUE;
    case DSTINVERT: p.InvertRect(r); return TRUE;
    case BLACKNESS: p.FillRect(r, 0x000000); return TRUE;
    case WHITENESS: p.FillRect(r, 0xFFFFFF); return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}
