// Region: a set of pixels kept as non-overlapping rectangles.
//
// The window system keeps update areas and visible areas of windows as
// Regions. Rectangles follow the platform rule (right and bottom outside).
// The rectangle list is not minimal: it is exact, which is all clipping and
// invalidation need.
#pragma once

#include <vector>

#include "platform/gdi/geometry.h"

namespace core {

class Region {
 public:
  Region() = default;
  explicit Region(const gdi::Rect& r) { Add(r); }

  bool Empty() const { return rects_.empty(); }
  gdi::Rect Bounds() const;
  long long Area() const;
  bool Contains(int x, int y) const;

  void Clear() { rects_.clear(); }
  void Add(const gdi::Rect& r);          // union with one rectangle
  void Add(const Region& other);
  void Subtract(const gdi::Rect& r);
  void Subtract(const Region& other);
  void Intersect(const gdi::Rect& r);
  void Intersect(const Region& other);
  void Offset(int dx, int dy);

  Region Offsetted(int dx, int dy) const {
    Region copy = *this;
    copy.Offset(dx, dy);
    return copy;
  }
  Region Intersected(const gdi::Rect& r) const {
    Region copy = *this;
    copy.Intersect(r);
    return copy;
  }
  Region Intersected(const Region& other) const {
    Region copy = *this;
    copy.Intersect(other);
    return copy;
  }
  std::vector<RECT> ToRECTs() const;

 private:
  std::vector<gdi::Rect> rects_;
};

}  // namespace core
