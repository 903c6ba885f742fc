// Gradient rectangles: exact end colours, linear steps between.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gdi_test_support.h"

namespace {

using gdi_test::Canvas;

// Widens 8-bit channels to the 16 bits of a TRIVERTEX. With scale 256 the value 244 becomes 62464,
// with 255 it becomes 62220; the largest product, 255 * 256 = 65280, still fits.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF c, int scale) {
  TRIVERTEX v;
  v.x = x;
  v.y = y;
  v.Red = static_cast<COLOR16>(GetRValue(c) * scale);
  v.Green = static_cast<COLOR16>(GetGValue(c) * scale);
  v.Blue = static_cast<COLOR16>(GetBValue(c) * scale);
  return v;
}

TEST(GdiGradientFill, BandEndsAreExactForBothChannelWidenings) {
  // The month header's band: 24 rows from the base colour to its shade.
  const COLORREF top = RGB(244, 197, 210);
  const COLORREF bottom = RGB(227, 109, 141);
  // Both widenings must come back to the same colour. Dropping the low byte would do for 256, but
  // 62220 / 256 is 243.05 and would lose one from 244.
  for (int scale : {255, 256}) {
    Canvas canvas(10, 30);
    // The far corner is outside, so columns 1 to 8 and rows 2 to 25 are painted. The end colour
    // belongs to row 25, the last one painted, not to row 26.
    TRIVERTEX v[2] = {Vertex(1, 2, top, scale), Vertex(9, 26, bottom, scale)};
    GRADIENT_RECT mesh{0, 1};
    ASSERT_TRUE(GradientFill(canvas.dc(), v, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
    EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{1, 2, 9, 26}));
    EXPECT_EQ(canvas.At(1, 2), top) << "scale " << scale;
    EXPECT_EQ(canvas.At(8, 2), top);
    EXPECT_EQ(canvas.At(1, 25), bottom) << "scale " << scale;
    EXPECT_EQ(canvas.At(8, 25), bottom);
    for (int y = 3; y < 26; ++y) {
      // Each row one colour across, green falling steadily (88 over 23 steps).
      EXPECT_EQ(canvas.At(1, y), canvas.At(8, y));
      int step = GetGValue(canvas.At(1, y - 1)) - GetGValue(canvas.At(1, y));
      // 88 / 23 is about 3.83, so with whole channel values each row drops by 3 or 4.
      EXPECT_GE(step, 3);
      EXPECT_LE(step, 4);
    }
  }
}

TEST(GdiGradientFill, MiddleValuesRoundToNearest) {
  // 0 -> 10 over 5 columns: 0, 2.5, 5, 7.5, 10 -> 0, 3, 5, 8, 10 (halves up).
  Canvas canvas(8, 2);
  TRIVERTEX v[2] = {Vertex(0, 0, RGB(0, 0, 0), 256), Vertex(5, 1, RGB(10, 0, 0), 256)};
  GRADIENT_RECT mesh{0, 1};
  ASSERT_TRUE(GradientFill(canvas.dc(), v, 2, &mesh, 1, GRADIENT_FILL_RECT_H));
  const int expected[] = {0, 3, 5, 8, 10};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(GetRValue(canvas.At(x, 0)), expected[x]) << x;
  EXPECT_EQ(canvas.At(5, 0), gdi_test::kWhite);
}

TEST(GdiGradientFill, ReversedVerticesKeepColoursAtTheirEdges) {
  Canvas canvas(4, 8);
  // The first vertex is the bottom right corner. The corners may come in either order, but each
  // colour stays with its own vertex: red at row 0, blue at row 7.
  TRIVERTEX v[2] = {Vertex(4, 8, RGB(0, 0, 200), 256), Vertex(0, 0, RGB(200, 0, 0), 256)};
  GRADIENT_RECT mesh{0, 1};
  ASSERT_TRUE(GradientFill(canvas.dc(), v, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(canvas.At(0, 0), RGB(200, 0, 0));
  EXPECT_EQ(canvas.At(0, 7), RGB(0, 0, 200));
}

TEST(GdiGradientFill, FullRangeChannelsStayInRange) {
  Canvas canvas(2, 3);
  TRIVERTEX v[2];
  // 0xFFFF / 256 is 255.996, which rounds to 256 and would wrap to 0 in an 8-bit channel.
  v[0].Red = v[0].Green = v[0].Blue = 0xFFFF;
  v[1].x = 2;
  v[1].y = 3;
  GRADIENT_RECT mesh{0, 1};
  ASSERT_TRUE(GradientFill(canvas.dc(), v, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(0, 2), RGB(0, 0, 0));
}

TEST(GdiGradientFill, BadMeshDrawsNothing) {
  Canvas canvas(4, 4);
  // Black at both ends, so a single painted pixel would be counted against the white canvas.
  TRIVERTEX v[2] = {Vertex(0, 0, RGB(0, 0, 0), 256), Vertex(4, 4, RGB(0, 0, 0), 256)};
  GRADIENT_RECT meshes[2] = {{0, 1}, {0, 2}};   // the second names a vertex that is not there
  // The first mesh is valid by itself, yet nothing may be painted: all indexes have to be checked
  // before the first rectangle is drawn.
  EXPECT_FALSE(GradientFill(canvas.dc(), v, 2, meshes, 2, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(canvas.CountNonWhite(), 0);
  GRADIENT_RECT good{0, 1};
  EXPECT_FALSE(GradientFill(canvas.dc(), v, 2, &good, 1, 2)) << "triangles are not supported";
  EXPECT_FALSE(GradientFill(canvas.dc(), nullptr, 2, &good, 1, GRADIENT_FILL_RECT_V));
}

}  // namespace
