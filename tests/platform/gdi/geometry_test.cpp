/*
 * Checks rectangle arithmetic on gdi::Rect and on the Win32 functions over RECT, against results
 * worked out by hand. Both follow one rule: the left and top edges belong to a rectangle, the
 * right and bottom edges do not. Rectangles that only touch therefore share nothing. The tests
 * keep no common state and need neither a window nor a DC.
 */
#include "platform/gdi/geometry.h"

#include <gtest/gtest.h>

#include "platform/api/gdi.h"

namespace {

using gdi::Rect;

TEST(GdiRect, RightAndBottomEdgesAreOutside) {
  Rect r(2, 3, 5, 7);
  EXPECT_EQ(r.Width(), 3);
  EXPECT_EQ(r.Height(), 4);
  EXPECT_TRUE(r.Contains(2, 3));
  EXPECT_TRUE(r.Contains(4, 6));
  EXPECT_FALSE(r.Contains(5, 3));
  EXPECT_FALSE(r.Contains(2, 7));
  EXPECT_TRUE(Rect(1, 1, 1, 5).Empty());
  // Edges in the wrong order, here right 2 before left 4, make an empty rectangle; they are not
  // swapped.
  EXPECT_TRUE(Rect(4, 1, 2, 5).Empty());
}

TEST(GdiRect, IntersectionOfTouchingRectsIsEmpty) {
  struct Case {
    Rect a, b, expected;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {}},   // meets a at x = 10, a column a does not own
      {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}},
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Intersected(c.b), c.expected);
    EXPECT_EQ(c.b.Intersected(c.a), c.expected);
  }
}

TEST(GdiRect, UnionIgnoresEmptyOperands) {
  EXPECT_EQ(Rect(0, 0, 2, 2).United(Rect(5, 5, 6, 8)), Rect(0, 0, 6, 8));
  // The second operand has no width; counted as a point set it would have stretched the union out
  // to 50, 60.
  EXPECT_EQ(Rect(0, 0, 2, 2).United(Rect(50, 50, 50, 60)), Rect(0, 0, 2, 2));
  EXPECT_EQ(Rect(3, 3, 3, 3).United(Rect(1, 1, 2, 2)), Rect(1, 1, 2, 2));
}

TEST(GdiRect, PairedMutatorsAgree) {
  Rect r(1, 2, 3, 4);
  Rect moved = r.Offsetted(10, 20);
  r.Offset(10, 20);
  EXPECT_EQ(r, moved);
  EXPECT_EQ(Rect(5, 5, 7, 7).Inflated(1, 2), Rect(4, 3, 8, 9));
  RECT w = Rect(1, 2, 3, 4).ToRECT();
  EXPECT_EQ(Rect(w), Rect(1, 2, 3, 4));
}

TEST(Win32RectFunctions, IntersectUnionAndHitTest) {
  RECT a{0, 0, 10, 10};
  RECT b{10, 0, 20, 10};
  // Starts with values other than 0, so the zeros checked below prove that a failed intersection
  // clears its output.
  RECT out{1, 1, 1, 1};
  EXPECT_FALSE(IntersectRect(&out, &a, &b));
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_EQ(out.left, 0);
  EXPECT_EQ(out.right, 0);
  EXPECT_TRUE(UnionRect(&out, &a, &b));
  EXPECT_EQ(out.right, 20);
  EXPECT_TRUE(PtInRect(&a, POINT{9, 9}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 9}));
  EXPECT_FALSE(PtInRect(&a, POINT{9, 10}));
  EXPECT_FALSE(IntersectRect(nullptr, &a, &b));
}

TEST(Win32RectFunctions, SubtractRectRemovesOnlyAWholeSide) {
  struct Case {
    RECT a, b, expected;
    BOOL result;
  } cases[] = {
      {{0, 0, 10, 10}, {0, 0, 10, 4}, {0, 4, 10, 10}, TRUE},    // top band
      {{0, 0, 10, 10}, {7, -5, 15, 15}, {0, 0, 7, 10}, TRUE},   // right band, overhanging
      {{0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}, TRUE},     // a hole: not a rectangle, a stays
      {{0, 0, 10, 10}, {-1, -1, 11, 11}, {0, 0, 0, 0}, FALSE},  // all of it
  };
  for (const Case& c : cases) {
    // Left unset on purpose of the comparison below: the output has to be written in every case,
    // also when the result is FALSE.
    RECT out;
    EXPECT_EQ(SubtractRect(&out, &c.a, &c.b), c.result);
    EXPECT_EQ(gdi::Rect(out), gdi::Rect(c.expected));
  }
}

}  // namespace
