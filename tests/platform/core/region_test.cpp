/*
 * Checks region arithmetic by comparing the area a region reports with a count made by asking it
 * about one pixel after another. A table gives rectangles to add, then to subtract, then perhaps
 * one to intersect with, and points that must lie inside or outside the result. A second test
 * intersects two regions and shifts the outcome. Rectangles include their left and top edges but
 * not their right and bottom ones.
 */
#include <gtest/gtest.h>

#include "platform/core/region.h"

namespace {

using core::Region;
using gdi::Rect;

// Counts the pixels of a region one by one, so overlapping pieces would show.
long long PixelCount(const Region& r, const Rect& area) {
  long long n = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) n += r.Contains(x, y) ? 1 : 0;
  }
  return n;
}

struct RegionCase {
  const char* what;
  std::vector<Rect> add;
  std::vector<Rect> subtract;
  Rect intersect;   // empty: no intersection step
  long long area;
  std::vector<std::pair<int, int>> inside;
  std::vector<std::pair<int, int>> outside;
};

TEST(Region, AddSubtractIntersectKeepExactDisjointPieces) {
  // The areas can be worked out by hand: two squares of 100 sharing 25 give 175, and a 4 by 4 hole
  // leaves 84.
  const RegionCase cases[] = {
      {"two overlapping rects count the overlap once", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {}, {}, 175,
       {{0, 0}, {14, 14}, {7, 7}}, {{10, 0}, {0, 10}, {15, 15}}},
      {"a hole in the middle", {{0, 0, 10, 10}}, {{3, 3, 7, 7}}, {}, 84, {{2, 2}, {7, 7}}, {{3, 3}, {6, 6}}},
      {"right and bottom edges are outside", {{0, 0, 4, 4}}, {}, {}, 16, {{3, 3}}, {{4, 0}, {0, 4}}},
      {"cut through the whole width", {{0, 0, 10, 10}}, {{-5, 4, 20, 6}}, {}, 80, {{0, 3}, {0, 6}}, {{5, 4}, {5, 5}}},
      {"intersect clips every piece", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {}, {5, 0, 25, 5}, 50, {{5, 0}, {24, 4}},
       {{4, 0}, {10, 0}, {25, 0}, {5, 5}}},
      {"subtracting everything leaves nothing", {{0, 0, 5, 5}}, {{0, 0, 5, 5}}, {}, 0, {}, {{0, 0}}},
      {"empty rects change nothing", {{0, 0, 5, 5}, {3, 3, 3, 9}}, {{1, 1, 1, 4}}, {}, 25, {{1, 1}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Region r;
    for (const Rect& a : c.add) r.Add(a);
    for (const Rect& s : c.subtract) r.Subtract(s);
    // Intersecting with an empty rect would leave nothing, so the cases without this step must
    // skip it.
    if (!c.intersect.Empty()) r.Intersect(c.intersect);
    EXPECT_EQ(r.Area(), c.area);
    // The counted area reaches past every rect added in the table, so no pixel of a result is
    // missed.
    EXPECT_EQ(PixelCount(r, Rect(-10, -10, 40, 40)), c.area);
    for (auto [x, y] : c.inside) EXPECT_TRUE(r.Contains(x, y)) << x << "," << y;
    for (auto [x, y] : c.outside) EXPECT_FALSE(r.Contains(x, y)) << x << "," << y;
  }
}

TEST(Region, IntersectWithRegionAndOffset) {
  Region a;
  a.Add(Rect(0, 0, 10, 10));
  a.Add(Rect(20, 0, 30, 10));
  Region b(Rect(5, 5, 25, 20));
  Region both = a.Intersected(b);
  // Each square of a keeps a 5 by 5 corner. The bounds below also span the gap between the two.
  EXPECT_EQ(both.Area(), 25 + 25);
  EXPECT_EQ(both.Bounds(), Rect(5, 5, 25, 10));
  // Shifting gives a new region: (5, 5) moves to (105, 55).
  Region moved = both.Offsetted(100, 50);
  EXPECT_TRUE(moved.Contains(105, 55));
  EXPECT_FALSE(moved.Contains(5, 5));
}

}  // namespace
