/*
 * Set arithmetic on pixels, held as a list of rectangles that must never overlap. Adding is built
 * on subtracting: the new rectangle is cut by each held one and only the leftovers are appended.
 * Subtracting and intersecting build a new list and then replace the old one, so pieces may split
 * and are not merged again. The area sum is right only because the pieces are disjoint.
 */
#include "platform/core/region.h"

namespace core {

gdi::Rect Region::Bounds() const {
  gdi::Rect out;
  for (const auto& r : rects_) out = out.United(r);
  return out;
}

long long Region::Area() const {
  long long area = 0;
  // The cast comes before the multiplication, so the product is computed in long long.
  for (const auto& r : rects_) area += static_cast<long long>(r.Width()) * r.Height();
  return area;
}

bool Region::Contains(int x, int y) const {
  for (const auto& r : rects_) {
    if (r.Contains(x, y)) return true;
  }
  return false;
}

void Region::Add(const gdi::Rect& r) {
  if (r.Empty()) return;
  // Keep the pieces disjoint: what is new is r minus what is already held.
  Region fresh;
  fresh.rects_.push_back(r);
  // With {0,0,10,10} held, adding {5,0,15,10} leaves {10,0,15,10} to append; a rectangle already
  // covered leaves nothing.
  for (const auto& held : rects_) fresh.Subtract(held);
  rects_.insert(rects_.end(), fresh.rects_.begin(), fresh.rects_.end());
}

void Region::Add(const Region& other) {
  for (const auto& r : other.rects_) Add(r);
}

void Region::Subtract(const gdi::Rect& cut) {
  if (cut.Empty()) return;
  std::vector<gdi::Rect> out;
  out.reserve(rects_.size() + 4);
  for (const auto& r : rects_) {
    if (!r.Intersects(cut)) {
      out.push_back(r);
      continue;
    }
    // Up to four pieces: the bands above and below the cut, then left and right of it.
    if (r.top < cut.top) out.push_back({r.left, r.top, r.right, cut.top});
    if (cut.bottom < r.bottom) out.push_back({r.left, cut.bottom, r.right, r.bottom});
    // The side pieces span only the rows shared with the cut, or they would overlap the bands.
    // Cutting {3,3,6,6} from {0,0,10,10} gives {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}:
    // 91 pixels, 100 minus 9.
    int top = std::max(r.top, cut.top);
    int bottom = std::min(r.bottom, cut.bottom);
    if (r.left < cut.left) out.push_back({r.left, top, cut.left, bottom});
    if (cut.right < r.right) out.push_back({cut.right, top, r.right, bottom});
  }
  rects_ = std::move(out);
}

void Region::Subtract(const Region& other) {
  for (const auto& r : other.rects_) Subtract(r);
}

void Region::Intersect(const gdi::Rect& clip) {
  std::vector<gdi::Rect> out;
  for (const auto& r : rects_) {
    gdi::Rect piece = r.Intersected(clip);
    if (!piece.Empty()) out.push_back(piece);
  }
  rects_ = std::move(out);
}

void Region::Intersect(const Region& other) {
  // Pieces of disjoint sets intersected pairwise stay disjoint.
  std::vector<gdi::Rect> out;
  for (const auto& a : rects_) {
    for (const auto& b : other.rects_) {
      gdi::Rect piece = a.Intersected(b);
      if (!piece.Empty()) out.push_back(piece);
    }
  }
  rects_ = std::move(out);
}

void Region::Offset(int dx, int dy) {
  for (auto& r : rects_) r.Offset(dx, dy);
}

std::vector<RECT> Region::ToRECTs() const {
  std::vector<RECT> out;
  out.reserve(rects_.size());
  for (const auto& r : rects_) out.push_back(r.ToRECT());
  return out;
}

}  // namespace core
