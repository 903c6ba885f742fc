// Value types of the painter: Point and Rect.
//
// A Rect covers the pixels left <= x < right and top <= y < bottom: its right
// and bottom edges are outside, as in every GDI rectangle. A Rect with
// right <= left or bottom <= top is empty and covers nothing.
#pragma once

#include <algorithm>

#include "platform/api/wintypes.h"

namespace gdi {

struct Point {
  int x = 0;
  int y = 0;

  constexpr Point() = default;
  constexpr Point(int px, int py) : x(px), y(py) {}
  constexpr explicit Point(const POINT& p) : x(p.x), y(p.y) {}
  constexpr POINT ToPOINT() const { return POINT{x, y}; }
  constexpr Point Offset(int dx, int dy) const { return {x + dx, y + dy}; }
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr Rect() = default;
  constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr explicit Rect(const RECT& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}
  static constexpr Rect FromSize(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

  constexpr RECT ToRECT() const { return RECT{left, top, right, bottom}; }
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool Empty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  constexpr bool Contains(Point p) const { return Contains(p.x, p.y); }
  constexpr bool Contains(const Rect& r) const {
    return r.Empty() || (r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom);
  }
  constexpr bool Intersects(const Rect& r) const { return !Intersected(r).Empty(); }

  // Mutators come in pairs: Offset changes this rect, Offsetted returns a copy.
  constexpr void Offset(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  constexpr Rect Offsetted(int dx, int dy) const {
    Rect r = *this;
    r.Offset(dx, dy);
    return r;
  }
  constexpr void Inflate(int dx, int dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  constexpr Rect Inflated(int dx, int dy) const {
    Rect r = *this;
    r.Inflate(dx, dy);
    return r;
  }
  // An empty result is normalised to (0,0,0,0).
  constexpr void Intersect(const Rect& r) {
    left = std::max(left, r.left);
    top = std::max(top, r.top);
    right = std::min(right, r.right);
    bottom = std::min(bottom, r.bottom);
    if (Empty()) *this = Rect{};
  }
  constexpr Rect Intersected(const Rect& r) const {
    Rect out = *this;
    out.Intersect(r);
    return out;
  }
  // The smallest rect holding both; an empty operand does not count.
  constexpr Rect United(const Rect& r) const {
    if (r.Empty()) return Empty() ? Rect{} : *this;
    if (Empty()) return r;
    return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right), std::max(bottom, r.bottom)};
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace gdi
