// The month view's geometry at the screen sizes and resolutions the device
// offers, against the pixel positions a 240 x 320 screen must show.
#include <gtest/gtest.h>

#include "view/view_layout.h"

// RECT lives in the global namespace; its comparison for the tests must too.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
static std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

TEST(ScaleViewLengthTest, KeepsNinetySixDpiAndRoundsOtherResolutionsUpToEven) {
  struct Case {
    int base, dpi, expected;
  } cases[] = {
      {25, 96, 25}, {21, 96, 21}, {5, 96, 5},                               // odd bases stay odd at 96 dpi
      {25, 128, 34}, {18, 128, 24}, {24, 128, 32}, {21, 128, 28}, {4, 128, 6}, {8, 128, 10},
      {25, 131, 34}, {18, 131, 24}, {4, 131, 6}, {8, 131, 10},
      {25, 192, 50}, {18, 192, 36}, {15, 192, 30}, {5, 192, 10}, {6, 192, 12},
      {15, 128, 20}, {5, 128, 6}, {6, 128, 8},
      {25, 97, 26},                                                          // 25.26 -> 25 -> 26
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleViewLength(c.base, c.dpi), c.expected) << c.base << " at " << c.dpi;
}

TEST(ViewLayoutTest, PortraitScreenAtNinetySixDpi) {
  const ViewLayout v = ViewLayout::Compute({96, 96, 1, 240, 320});
  EXPECT_EQ(v.frame, (RECT{27, 6, 212, 182}));
  EXPECT_EQ(v.band, (RECT{28, 7, 211, 31}));   // rows 7..30
  EXPECT_EQ(v.weekdayTop, 32);
  EXPECT_EQ(v.weekdayTop + v.weekdayRowHeight, 53);   // rows 32..52
  EXPECT_EQ(v.SeparatorY(), 51);
  EXPECT_EQ(v.gridLeft, 32);
  EXPECT_EQ(v.SeparatorEndX(), 207);
  EXPECT_EQ(v.gridTop, 53);
  EXPECT_EQ(v.Cell(0), (RECT{32, 53, 57, 71}));
  EXPECT_EQ(v.Cell(8), (RECT{57, 71, 82, 89}));
  EXPECT_EQ(v.Cell(41), (RECT{182, 143, 207, 161}));
  EXPECT_EQ(v.WeekdayCell(6), (RECT{182, 32, 207, 53}));
  EXPECT_EQ(v.todayTop, 161);
  EXPECT_EQ(v.TodayLineArea(), (RECT{31, 161, 208, 182}));
  EXPECT_EQ(v.StatisticsArea(), (RECT{4, 192, 212, 320}));
  EXPECT_FALSE(v.landscape);
  EXPECT_EQ(v.PrevButton(), (RECT{34, 11, 59, 26}));
  EXPECT_EQ(v.NextButton(), (RECT{181, 11, 206, 26}));
}

TEST(ViewLayoutTest, ScaledLengthsFollowEachAxis) {
  struct Case {
    int dpiX, dpiY;
    int cellWidth, cellHeight, innerMargin, discRadius, headerHeight;
  } cases[] = {
      {131, 131, 34, 24, 6, 10, 32},
      {192, 192, 50, 36, 8, 16, 48},
      {192, 96, 50, 18, 8, 16, 24},   // horizontal lengths only follow the horizontal resolution
      {96, 192, 25, 36, 4, 8, 48},
  };
  for (const Case& c : cases) {
    const ViewLayout v = ViewLayout::Compute({c.dpiX, c.dpiY, 1, 480, 640});
    EXPECT_EQ(v.cellWidth, c.cellWidth) << c.dpiX;
    EXPECT_EQ(v.cellHeight, c.cellHeight) << c.dpiY;
    EXPECT_EQ(v.innerMargin, c.innerMargin) << c.dpiX;
    EXPECT_EQ(v.discRadius, c.discRadius) << c.dpiX;
    EXPECT_EQ(v.headerHeight, c.headerHeight) << c.dpiY;
    EXPECT_EQ(v.frame.right - v.frame.left, 7 * c.cellWidth + 2 * (c.innerMargin + 1));
  }
}

TEST(ViewLayoutTest, AtOneNinetyTwoDpiThePrevButtonKeepsItsFixedInset) {
  const ViewLayout v = ViewLayout::Compute({192, 192, 2, 480, 640});
  // Previous: 6 fixed pixels from the band; next: 12 scaled pixels from the panel.
  EXPECT_EQ(v.PrevButton().left - v.band.left, 6);
  EXPECT_EQ(v.frame.right - v.NextButton().right, 12);
  EXPECT_EQ(v.PrevButton().right - v.PrevButton().left, 50);
  EXPECT_EQ(v.PrevButton().bottom - v.PrevButton().top, 30);
}

TEST(ViewLayoutTest, LandscapeAndSquareScreensHaveNoStatistics) {
  EXPECT_TRUE(ViewLayout::Compute({96, 96, 1, 320, 240}).landscape);
  EXPECT_TRUE(ViewLayout::Compute({96, 96, 1, 240, 240}).landscape);
  EXPECT_FALSE(ViewLayout::Compute({96, 96, 1, 240, 241}).landscape);
}

TEST(ViewLayoutTest, PanelWiderThanTheScreenStartsLeftOfIt) {
  const ViewLayout v = ViewLayout::Compute({192, 192, 1, 240, 320});   // 7 x 50 + 2 x (8 + 1) = 368 wide
  EXPECT_EQ(v.frame.left, -64);   // (240 - 368) / 2, truncated toward zero
  EXPECT_EQ(v.frame.right, 304);
}

TEST(CellMarkingsTest, ShadingDiscAndArrowGeometry) {
  const RECT cell{32, 53, 57, 71};
  EXPECT_EQ(ShadingRect(cell, 1), (RECT{33, 54, 57, 71}));   // 24 x 17
  EXPECT_EQ(DiscRect(cell, 8), (RECT{36, 54, 52, 70}));      // 16 x 16 around (44, 62)

  const RECT prev{34, 11, 59, 26}, next{181, 11, 206, 26};
  // The previous arrow's tip is its first column, one pixel high, at x 44;
  // its widest column (x 48) spans rows 14..22. The next arrow mirrors it.
  struct Case {
    RECT button;
    bool right;
    int i, x, top, bottom;
  } cases[] = {
      {prev, false, 0, 44, 18, 18}, {prev, false, 4, 48, 14, 22},
      {next, true, 0, 196, 18, 18},  {next, true, 4, 192, 14, 22},
  };
  for (const Case& c : cases) {
    const ArrowColumn a = ArrowGlyphColumn(c.button, 25, 5, c.i, c.right);
    EXPECT_EQ(a.x, c.x);
    EXPECT_EQ(a.top, c.top);
    EXPECT_EQ(a.bottom, c.bottom);
  }
}

TEST(GridStartTest, TheFirstRowHoldsTheFirstOfTheMonth) {
  struct Case {
    int first, weekdayOfFirst, firstDayOfWeek, expected;
  } cases[] = {
      {100, 0, 0, 100},   // Sunday 1st, Sunday weeks: top-left cell
      {100, 3, 0, 97},    // Wednesday 1st: three days of the month before
      {100, 0, 1, 94},    // Sunday 1st, Monday weeks: the 1st is the row's last cell
      {100, 1, 1, 100},
      {100, 6, 0, 94},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstGridDay(c.first, c.weekdayOfFirst, c.firstDayOfWeek), c.expected);
  }
  EXPECT_EQ(WeekdayOfColumn(0, 1), 1);
  EXPECT_EQ(WeekdayOfColumn(6, 1), 0);   // Monday weeks end on Sunday
  EXPECT_EQ(WeekdayOfColumn(6, 0), 6);
}

}  // namespace
