// Pixel rules of the figures, lines and fills.
#include <gtest/gtest.h>

#include "gdi_test_support.h"
#include "platform/gdi/services.h"

namespace {

using gdi_test::Canvas;
using gdi_test::kBlack;
using gdi_test::kBlue;
using gdi_test::kRed;
using gdi_test::kWhite;

// Selects a pen and brush for the lifetime of the object and frees them after.
class Tools {
 public:
  // Takes over the pen and the brush, so tests can create them right in the call. The objects they
  // replace are kept for the destructor.
  Tools(HDC dc, HPEN pen, HBRUSH brush) : dc_(dc), pen_(pen), brush_(brush) {
    oldPen_ = SelectObject(dc, pen);
    oldBrush_ = SelectObject(dc, brush);
  }
  ~Tools() {
    // The old objects must go back first, because DeleteObject refuses one that is still selected
    // and the pen and brush would leak.
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    DeleteObject(pen_);
    DeleteObject(brush_);
  }

 private:
  // Not owned. It must still be alive in the destructor, so the tests declare their Canvas before
  // their Tools.
  HDC dc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_ = nullptr;
  HGDIOBJ oldBrush_ = nullptr;
};

TEST(GdiFillRect, RightAndBottomEdgesStayUntouched) {
  Canvas canvas(8, 8);
  // The right and bottom edges are exclusive: columns 2 to 4 and rows 1 to 3 are filled, 9 pixels
  // in all.
  RECT r{2, 1, 5, 4};
  EXPECT_EQ(FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), r));
  EXPECT_EQ(canvas.CountNonWhite(), 9);
}

TEST(GdiFillRect, AcceptsSystemColourBrushes) {
  struct Case {
    int index;
  } cases[] = {{COLOR_WINDOWTEXT}, {COLOR_HIGHLIGHT}, {COLOR_APPWORKSPACE}, {COLOR_BTNSHADOW}};
  for (const Case& c : cases) {
    Canvas canvas(4, 4);
    RECT r{0, 0, 4, 4};
    // A system colour is passed in place of a brush handle as its index plus one, which keeps
    // index 0 distinct from a null handle.
    EXPECT_EQ(FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(c.index + 1))), 1);
    EXPECT_EQ(canvas.At(3, 3), gdi::SystemColor(c.index)) << c.index;
  }
}

TEST(GdiFillRect, RefusesABadBrushAndAHollowOneFillsNothing) {
  Canvas canvas(4, 4);
  RECT r{0, 0, 4, 4};
  EXPECT_EQ(FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(std::uintptr_t{0x7777})), 0);
  EXPECT_EQ(FillRect(canvas.dc(), nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  // A hollow brush is valid, so the call reports success though it paints nothing. The two calls
  // before it return 0.
  EXPECT_EQ(FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
  EXPECT_EQ(canvas.CountNonWhite(), 0);
}

TEST(GdiSystemColors, DevicePalette) {
  EXPECT_EQ(gdi::SystemColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(gdi::SystemColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
  EXPECT_EQ(gdi::SystemColor(COLOR_BTNTEXT), RGB(0, 0, 0));
  EXPECT_NE(gdi::SystemColor(COLOR_HIGHLIGHT), gdi::SystemColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_NE(gdi::SystemColor(COLOR_GRAYTEXT), gdi::SystemColor(COLOR_WINDOW));
  // Indexes outside the palette give 0, which is also the value of black, so a caller can't detect
  // a bad index from the result.
  EXPECT_EQ(gdi::SystemColor(-1), 0u);
  EXPECT_EQ(gdi::SystemColor(400), 0u);
}

TEST(GdiRectangle, PenOfWidthOneOutlinesInsideTheBox) {
  Canvas canvas(8, 8);
  Tools tools(canvas.dc(), CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue));
  ASSERT_TRUE(Rectangle(canvas.dc(), 1, 1, 6, 5));
  // Only pixels of the given colour are drawn as #, so the blue inside shows as dots and is
  // checked separately below. The box from (1, 1) to (6, 5) covers columns 1 to 5 and rows 1 to 4.
  EXPECT_EQ(canvas.Picture(0, 0, 8, 7, kRed),
            "........\n"
            ".#####..\n"
            ".#...#..\n"
            ".#...#..\n"
            ".#####..\n"
            "........\n"
            "........\n");
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(5, 4), kRed);
  EXPECT_EQ(canvas.At(2, 2), kBlue);
  EXPECT_EQ(canvas.At(4, 3), kBlue);
}

TEST(GdiRectangle, WidePenGrowsInwardOnly) {
  Canvas canvas(12, 12);
  Tools tools(canvas.dc(), CreatePen(PS_SOLID, 3, kRed), CreateSolidBrush(kBlue));
  ASSERT_TRUE(Rectangle(canvas.dc(), 1, 1, 10, 9));
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{1, 1, 10, 9}));
  // The box covers columns 1 to 9 and rows 1 to 8. Three pixels from each side leave columns 4 to
  // 6 and rows 4 to 5 for the brush, and the two blue checks after the loop are opposite corners
  // of that area.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(canvas.At(1 + i, 5), kRed);
    EXPECT_EQ(canvas.At(9 - i, 5), kRed);
    EXPECT_EQ(canvas.At(5, 1 + i), kRed);
    EXPECT_EQ(canvas.At(5, 8 - i), kRed);
  }
  EXPECT_EQ(canvas.At(4, 4), kBlue);
  EXPECT_EQ(canvas.At(6, 5), kBlue);
}

TEST(GdiRectangle, NullPenAndNullBrush) {
  {
    Canvas canvas(8, 8);
    // Without a pen no border is set aside, so the brush reaches the edge of the box.
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(canvas.dc(), 1, 1, 5, 5);
    EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{1, 1, 5, 5})) << "the brush fills the whole box";
  }
  {
    Canvas canvas(8, 8);
    // The pen is still the default black one, so just the outline appears and the inside keeps the
    // white of the canvas.
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(canvas.dc(), 1, 1, 5, 5);
    EXPECT_EQ(canvas.Picture(0, 0, 6, 6),
              "......\n"
              ".####.\n"
              ".#..#.\n"
              ".#..#.\n"
              ".####.\n"
              "......\n");
  }
  {
    Canvas canvas(8, 8);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(canvas.dc(), 1, 1, 5, 5);
    Ellipse(canvas.dc(), 1, 1, 5, 5);
    EXPECT_EQ(canvas.CountNonWhite(), 0);
  }
}

TEST(GdiEllipse, DiscOf16IsSymmetricAndFillsItsBoxExactly) {
  Canvas canvas(24, 24);
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  ASSERT_TRUE(Ellipse(canvas.dc(), 4, 3, 20, 19));
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{4, 3, 20, 19})) << canvas.Picture(0, 0, 24, 24);
  for (int y = 3; y < 19; ++y) {
    for (int x = 4; x < 20; ++x) {
      // The disc covers columns 4 to 19 and rows 3 to 18, so mirroring maps column 4 to 19 and row
      // 3 to 18.
      int mx = 4 + 19 - x;
      int my = 3 + 18 - y;
      EXPECT_EQ(canvas.IsWhite(x, y), canvas.IsWhite(mx, y)) << x << "," << y;
      EXPECT_EQ(canvas.IsWhite(x, y), canvas.IsWhite(x, my)) << x << "," << y;
      // Swapping the offsets from the corner (4, 3) reflects the point about the diagonal: (6, 3)
      // becomes (4, 5).
      EXPECT_EQ(canvas.IsWhite(x, y), canvas.IsWhite(y - 3 + 4, x - 4 + 3)) << "a circle is symmetric about its diagonal";
    }
  }
  // A disc, not a box: the corners stay white, the middle rows are full.
  EXPECT_TRUE(canvas.IsWhite(4, 3));
  EXPECT_TRUE(canvas.IsWhite(19, 18));
  EXPECT_FALSE(canvas.IsWhite(4, 10));
  EXPECT_FALSE(canvas.IsWhite(19, 11));
  // Each row is one run without holes.
  for (int y = 3; y < 19; ++y) {
    // A run starts at an inked pixel that is in the first column or has a white pixel to its left.
    // Counting the starts finds holes that the symmetry checks would miss.
    int runs = 0;
    for (int x = 4; x < 20; ++x) runs += (!canvas.IsWhite(x, y) && (x == 4 || canvas.IsWhite(x - 1, y))) ? 1 : 0;
    EXPECT_EQ(runs, 1) << y;
  }
}

TEST(GdiEllipse, OutlineOfPenWidthIsARingInsideTheBox) {
  Canvas canvas(24, 24);
  Tools tools(canvas.dc(), CreatePen(PS_SOLID, 2, kRed), CreateSolidBrush(kBlue));
  ASSERT_TRUE(Ellipse(canvas.dc(), 2, 2, 18, 18));
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{2, 2, 18, 18}));
  // The box covers columns 2 to 17, and rows 9 and 10 are its two middle rows, where the ring is
  // exactly as thick as the pen: two red pixels on each side, then blue.
  EXPECT_EQ(canvas.At(2, 9), kRed);
  EXPECT_EQ(canvas.At(3, 9), kRed);
  EXPECT_EQ(canvas.At(4, 9), kBlue);
  EXPECT_EQ(canvas.At(17, 10), kRed);
  EXPECT_EQ(canvas.At(16, 10), kRed);
  EXPECT_EQ(canvas.At(15, 10), kBlue);
  EXPECT_EQ(canvas.At(10, 10), kBlue);
}

TEST(GdiEllipse, SmallAndOddBoxesTouchAllFourSides) {
  for (int size : {1, 2, 3, 5, 7, 12, 13}) {
    // Each width is tried as a circle and as an ellipse three pixels taller. That mixes odd and
    // even sides, since an odd side has a middle pixel and an even one has its centre between two
    // pixels.
    for (int other : {size, size + 3}) {
      Canvas canvas(32, 32);
      SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
      Ellipse(canvas.dc(), 5, 6, 5 + size, 6 + other);
      EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{5, 6, 5 + size, 6 + other})) << size << "x" << other;
    }
  }
}

TEST(GdiLines, LineToLeavesOutItsEndPoint) {
  struct Case {
    int x0, y0, x1, y1;
    // The count is the longer of the two distances, because a line inks one pixel for each step
    // along its longer axis and leaves out the end. From (1, 1) to (7, 4) that is 6.
    int pixels;
  } cases[] = {
      {1, 1, 6, 1, 5},   // horizontal
      {6, 2, 1, 2, 5},   // backwards
      {2, 1, 2, 7, 6},   // vertical
      {1, 1, 5, 5, 4},   // diagonal
      {1, 1, 7, 4, 6},   // shallow
      {3, 3, 3, 3, 0},   // a point draws nothing
  };
  for (const Case& c : cases) {
    Canvas canvas(10, 10);
    MoveToEx(canvas.dc(), c.x0, c.y0, nullptr);
    ASSERT_TRUE(LineTo(canvas.dc(), c.x1, c.y1));
    EXPECT_EQ(canvas.CountNonWhite(), c.pixels) << c.x0 << "," << c.y0 << "->" << c.x1 << "," << c.y1;
    EXPECT_TRUE(canvas.IsWhite(c.x1, c.y1));
    if (c.pixels > 0) {
      EXPECT_EQ(canvas.At(c.x0, c.y0), kBlack);
    }
    POINT at;
    // MoveToEx hands back the position it replaces. That is the end point, even though it wasn't
    // drawn, so a following LineTo would start there.
    MoveToEx(canvas.dc(), 0, 0, &at);
    EXPECT_EQ(at.x, c.x1);
    EXPECT_EQ(at.y, c.y1);
  }
}

TEST(GdiLines, PolylineJoinsSegmentsWithoutGaps) {
  Canvas canvas(10, 10);
  // The first point is repeated to close the figure. Each segment leaves out its last pixel and
  // the next one draws it as its first, so the corners have no gaps.
  POINT pts[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 1}};
  ASSERT_TRUE(Polyline(canvas.dc(), pts, 5));
  EXPECT_EQ(canvas.Picture(0, 0, 7, 7),
            ".......\n"
            ".#####.\n"
            ".#...#.\n"
            ".#...#.\n"
            ".#...#.\n"
            ".#####.\n"
            ".......\n");
  // One point makes no segment, so the call is refused, as it is for a null array.
  EXPECT_FALSE(Polyline(canvas.dc(), pts, 1));
  EXPECT_FALSE(Polyline(canvas.dc(), nullptr, 3));
}

TEST(GdiLines, NullPenMovesButDrawsNothing) {
  Canvas canvas(10, 10);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 9, 9);
  EXPECT_EQ(canvas.CountNonWhite(), 0);
  // The current position must move even when nothing is drawn, or later lines would start from the
  // wrong place.
  POINT at;
  MoveToEx(canvas.dc(), 0, 0, &at);
  EXPECT_EQ(at.x, 9);
}

TEST(GdiPolygon, FillsTheInsideAndOutlines) {
  Canvas canvas(12, 12);
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  POINT square[] = {{2, 2}, {8, 2}, {8, 6}, {2, 6}};
  ASSERT_TRUE(Polygon(canvas.dc(), square, 4));
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{2, 2, 8, 6}));
  // With the null pen just the fill counts: columns 2 to 7 and rows 2 to 5, 6 * 4 = 24 pixels.
  EXPECT_EQ(canvas.CountNonWhite(), 24);
}

TEST(GdiClip, EveryPrimitiveStaysInsideATwoRectRegion) {
  // Two separate strips; everything is drawn across both and the gap.
  std::vector<RECT> clip = {RECT{0, 0, 10, 4}, RECT{0, 8, 10, 12}};
  Canvas canvas(12, 14, POINT{0, 0}, clip);
  // The rectangle is larger than the canvas on every side, so the clip alone decides what is
  // inked.
  RECT all{-5, -5, 40, 40};
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
  Rectangle(canvas.dc(), 0, 0, 12, 14);
  Ellipse(canvas.dc(), -2, -2, 14, 16);
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 12, 14);
  SetPixel(canvas.dc(), 5, 6, kRed);
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 12; ++x) {
      // This repeats the two clip strips by hand: columns 0 to 9 in rows 0 to 3 and 8 to 11. Every
      // ink used above differs from white, so white pixels mark exactly what the clip kept out.
      bool inside = x < 10 && (y < 4 || (y >= 8 && y < 12));
      EXPECT_EQ(canvas.IsWhite(x, y), !inside) << x << "," << y;
    }
  }
  // Row 6 lies in the gap between the strips, where both writing and reading report CLR_INVALID.
  // Row 2 is inside the first strip and can be read.
  EXPECT_EQ(SetPixel(canvas.dc(), 5, 6, kRed), CLR_INVALID);
  EXPECT_EQ(GetPixel(canvas.dc(), 5, 6), CLR_INVALID);
  EXPECT_NE(GetPixel(canvas.dc(), 5, 2), CLR_INVALID);
}

TEST(GdiClip, NarrowedClipAndEmptyClip) {
  Canvas canvas(8, 8);
  gdi::SetSurfaceClip(canvas.dc(), {RECT{2, 2, 4, 4}});
  RECT all{0, 0, 8, 8};
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{2, 2, 4, 4}));
  gdi::SetSurfaceClip(canvas.dc(), {});
  // Gray differs from the black already there, so a fill that ignored the empty clip would change
  // the pixel checked next.
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  EXPECT_EQ(canvas.At(2, 2), kBlack) << "an empty clip draws nothing";
}

TEST(GdiClip, NothingLandsOutsideTheFramebuffer) {
  // The clip claims more than the framebuffer holds; drawing must not overrun.
  Canvas canvas(6, 6, POINT{-3, -3}, {RECT{-100, -100, 100, 100}});
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(canvas.dc(), -50, -50, 50, 50);
  Ellipse(canvas.dc(), -20, -20, 20, 20);
  MoveToEx(canvas.dc(), -30, -30, nullptr);
  LineTo(canvas.dc(), 30, 30);
  // The origin shifts the rectangle to surface columns and rows -53 to 46, which covers the whole
  // 6x6 framebuffer, so all 36 pixels are inked.
  EXPECT_EQ(canvas.CountNonWhite(), 36);
}

TEST(GdiOrigin, LogicalZeroSitsAtTheSurfaceOrigin) {
  Canvas canvas(16, 16, POINT{5, 3}, {RECT{5, 3, 12, 10}});
  RECT r{0, 0, 2, 2};
  FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{5, 3, 7, 5}));
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), kBlack);
  // GetPixel takes logical coordinates: -1 is surface column 4, one left of the clip's first
  // column. The canvas's own At and InkBounds use surface coordinates.
  EXPECT_EQ(GetPixel(canvas.dc(), -1, 0), CLR_INVALID) << "left of the clip";
  POINT old;
  // The viewport origin is added to the surface origin, so logical (0, 0) moves from (5, 3) to (7,
  // 4). The earlier black pixel at (5, 3) stays.
  SetViewportOrgEx(canvas.dc(), 2, 1, &old);
  EXPECT_EQ(old.x, 0);
  FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  EXPECT_EQ(canvas.At(7, 4), RGB(128, 128, 128));
  EXPECT_EQ(canvas.At(5, 3), kBlack);
}

TEST(GdiFrames, FrameRectFocusRectAndInvert) {
  Canvas canvas(8, 8);
  RECT r{1, 1, 6, 5};
  FrameRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.Picture(0, 0, 7, 6),
            ".......\n"
            ".#####.\n"
            ".#...#.\n"
            ".#...#.\n"
            ".#####.\n"
            ".......\n");
  // A copy, so that the drawing below can be compared with the pixels as they were.
  gdi::Framebuffer before = canvas.fb();
  DrawFocusRect(canvas.dc(), &r);
  EXPECT_NE(canvas.fb().pixels, before.pixels);
  DrawFocusRect(canvas.dc(), &r);
  EXPECT_EQ(canvas.fb().pixels, before.pixels) << "a second focus rect erases the first";
  // This is exactly the area inside the one-pixel frame: columns 2 to 4 and rows 2 to 3. White
  // turns black there, while an inverted frame would have turned white.
  RECT inner{2, 2, 5, 4};
  InvertRect(canvas.dc(), &inner);
  EXPECT_EQ(canvas.At(2, 2), kBlack);
  EXPECT_EQ(canvas.At(1, 1), kBlack) << "the frame lies outside the inverted rectangle";
}

TEST(GdiPatBlt, PatCopyUsesTheSelectedBrush) {
  Canvas canvas(8, 8);
  SelectObject(canvas.dc(), GetStockObject(DKGRAY_BRUSH));
  // PatBlt takes a width and a height, not a right and bottom edge, so 3 by 2 from (1, 1) ends at
  // (4, 3).
  EXPECT_TRUE(PatBlt(canvas.dc(), 1, 1, 3, 2, PATCOPY));
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{1, 1, 4, 3}));
  EXPECT_EQ(canvas.At(3, 2), RGB(64, 64, 64));
  // A raster operation it doesn't support makes the call fail.
  EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 1, 1, 0x12345678));
}

}  // namespace
