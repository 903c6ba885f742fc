// The Win32 rectangle helpers, on top of gdi::Rect.
#include "platform/api/gdi.h"
#include "platform/gdi/geometry.h"

using gdi::Rect;

// Edges are stored as given, with no swapping when left exceeds right.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (dst == nullptr || src == nullptr) return FALSE;
  *dst = *src;
  return TRUE;
}

// A null rectangle counts as empty, whereas the other helpers here return FALSE for null.
BOOL IsRectEmpty(const RECT* rect) { return rect == nullptr || Rect(*rect).Empty(); }

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (a == nullptr || b == nullptr) return FALSE;
  return Rect(*a) == Rect(*b);
}

BOOL PtInRect(const RECT* rect, POINT point) { return rect != nullptr && Rect(*rect).Contains(point.x, point.y); }

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  *rect = Rect(*rect).Offsetted(dx, dy).ToRECT();
  return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  *rect = Rect(*rect).Inflated(dx, dy).ToRECT();
  return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  // The result is complete before dst is written, so dst may be the same rectangle as a or b.
  Rect r = Rect(*a).Intersected(Rect(*b));
  *dst = r.ToRECT();
  return r.Empty() ? FALSE : TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  // Here too dst may alias an input, because the union is held in r first.
  Rect r = Rect(*a).United(Rect(*b));
  *dst = r.ToRECT();
  return r.Empty() ? FALSE : TRUE;
}

// The part of a left when b is taken away, where that part is a rectangle:
// b must cover a whole side of a. Otherwise dst is a unchanged.
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  Rect r(*a);
  Rect cut = r.Intersected(Rect(*b));
  if (!cut.Empty()) {
    // Taking (0,0,100,30) from (0,0,100,100) moves the top down and leaves (0,30,100,100). A band
    // from 40 to 60 touches neither top nor bottom, so r stays whole.
    if (cut.left == r.left && cut.right == r.right) {
      if (cut.top == r.top) r.top = cut.bottom;
      else if (cut.bottom == r.bottom) r.bottom = cut.top;
    } else if (cut.top == r.top && cut.bottom == r.bottom) {
      if (cut.left == r.left) r.left = cut.right;
      else if (cut.right == r.right) r.right = cut.left;
    }
  }
  // When b covers all of a, the first branch sets top equal to bottom; dst then becomes all zeros
  // and the result is FALSE. An a that was empty from the start ends here as well.
  if (r.Empty()) {
    *dst = RECT{};
    return FALSE;
  }
  *dst = r.ToRECT();
  return TRUE;
}
