// The Today item's paint layout: fonts, column widths, labels, circles and
// colours for the three code pages and two resolutions.
#include <gtest/gtest.h>

#include <string>

#include "today/item_layout.h"

namespace {

constexpr COLORREF TEXT = 0x00000000;
constexpr COLORREF HIGHLIGHTED = 0x00FFFFFF;

// The English library's string 161; the weekday letters sit at 39..45.
const WCHAR* const ENGLISH_CHARS = u"0123456789yADJaFeMrApMyJnJlAuSeOcNovDecSMTWTFS  ";
// Laid out like the English string: ten digits, the year sign and two era characters fill 0..12,
// the month names 13..38, and the weekdays from Sunday start at 39.
const WCHAR* const CHINESE_CHARS =
    u"〇一二三四五六七八九年公元一月二月三月四月五月六月七月八月九月十月十一月十二月日一二三四五六星期";

// Builds a layout request with a fixed column width of 30, so the expected positions do not depend
// on ColumnWidthFor. The resolution keeps its default unless a test sets it. The strip is passed
// on as a pointer, so the caller's array must live until the layout is computed.
ItemLayoutInput Input(int codePage, int firstWeekday, const DayFlags* strip = nullptr) {
  ItemLayoutInput in;
  in.codePage = codePage;
  in.columnWidth = 30;
  in.width = 240;
  in.height = 20;
  in.firstWeekday = firstWeekday;
  in.strip = strip;
  in.weekdayText = codePage == 1252 ? ENGLISH_CHARS : CHINESE_CHARS;
  in.textColour = TEXT;
  in.highlightedTextColour = HIGHLIGHTED;
  return in;
}

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Reads exactly labelLength characters, so the label needs no terminator.
std::u16string Label(const ItemColumn& c) { return std::u16string(c.label, static_cast<size_t>(c.labelLength)); }

TEST(ItemScaling, ScalePixelsRoundsHalvesUpAndTruncates) {
  // Each case is n x resolution / 96, rounded: 1 at 144 is 1.5 and gives 2, 1 at 120 is 1.25 and
  // gives 1, 6 at 131 is 8.19 and gives 8.
  struct Case {
    int n, resolution, expected;
  } cases[] = {{20, 96, 20}, {20, 192, 40}, {28, 96, 28}, {3, 192, 6}, {6, 131, 8}, {1, 144, 2}, {1, 120, 1}, {0, 96, 0}};
  for (const Case& c : cases) EXPECT_EQ(ScalePixels(c.n, c.resolution), c.expected) << c.n << " at " << c.resolution;
}

TEST(ItemScaling, FontHeightAndColumnWidthFollowTheCodePage) {
  // The heights fit 8 points on code page 1252 and 9 on the Chinese pages, at 72 points to the
  // inch: 8 x 192 / 72 = 21.3 gives 21, 8 x 131 / 72 = 14.6 gives 15. A negative height asks the
  // font mapper for character height rather than cell height.
  struct Case {
    int resolution, codePage, height;
  } fonts[] = {{96, 1252, -11}, {96, 936, -12}, {96, 950, -12}, {192, 1252, -21}, {192, 936, -24}, {131, 1252, -15}};
  for (const Case& c : fonts)
    EXPECT_EQ(ItemFontHeight(c.resolution, c.codePage), c.height) << c.codePage << " at " << c.resolution;
  EXPECT_EQ(ColumnWidthFor(20, 1252), 28);   // 1.4 x 20
  EXPECT_EQ(ColumnWidthFor(21, 1252), 29);   // 29.4
  EXPECT_EQ(ColumnWidthFor(20, 936), 24);    // 1.2 x 20
  EXPECT_EQ(ColumnWidthFor(0, 950), 0);
  EXPECT_EQ(MeasuredNameLength(1252), 3);
  EXPECT_EQ(MeasuredNameLength(936), 2);
}

TEST(ItemLayoutColumns, TodayAWednesdayWrapsTheLabelsFromSaturdayToSunday) {
  const ItemLayout layout = ComputeItemLayout(Input(1252, 3));
  // Left edges 28, 58, ..., 238: eight columns start inside 240 pixels; the
  // last is cut off at the right edge.
  ASSERT_EQ(layout.columnCount, 8);
  // Weekday 3 is Wednesday, counted from Sunday as 0. Column 3 reaches 6, Saturday, and column 4
  // wraps to 0. These three-letter names cannot be cut from ENGLISH_CHARS, which has one letter
  // for each weekday.
  const char16_t* expected[] = {u"Wed", u"Thu", u"Fri", u"Sat", u"Sun", u"Mon", u"Tue", u"Wed"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Label(layout.columns[i]), expected[i]) << i;
    EXPECT_EQ(layout.columns[i].text.left, 28 + 30 * i);
    EXPECT_EQ(layout.columns[i].text.right, 58 + 30 * i);
    EXPECT_EQ(layout.columns[i].text.top, 2);
    EXPECT_EQ(layout.columns[i].text.bottom, 20);
  }
  EXPECT_EQ(layout.icon.x, 2);
  EXPECT_EQ(layout.icon.y, 2);
}

TEST(ItemLayoutColumns, ChineseLabelsAreOneCharacterOfString161) {
  const ItemLayout layout = ComputeItemLayout(Input(936, 5));
  ASSERT_GE(layout.columnCount, 3);
  // Weekday 5 reads index 39 + 5 = 44; two columns on, the weekday has wrapped to 0 and index 39
  // gives Sunday.
  EXPECT_EQ(Label(layout.columns[0]), u"五");
  EXPECT_EQ(Label(layout.columns[1]), u"六");
  EXPECT_EQ(Label(layout.columns[2]), u"日");
}

TEST(ItemLayoutColumns, AString161TooShortLeavesThoseLabelsEmpty) {
  ItemLayoutInput in = Input(950, 0);
  // Names of Sunday..Tuesday only.
  const std::u16string shortText = std::u16string(CHINESE_CHARS).substr(0, 42);
  // Only the pointer is stored, so shortText has to be a named string that outlives the layout
  // call. Its 42 characters end at index 41, Tuesday; column 3 would need index 42.
  in.weekdayText = shortText.c_str();
  const ItemLayout layout = ComputeItemLayout(in);
  ASSERT_GE(layout.columnCount, 5);
  EXPECT_EQ(Label(layout.columns[2]), u"二");
  EXPECT_EQ(Label(layout.columns[3]), u"");
  EXPECT_EQ(Label(layout.columns[4]), u"");
  in.weekdayText = nullptr;
  EXPECT_EQ(Label(ComputeItemLayout(in).columns[0]), u"");
}

TEST(ItemLayoutColumns, AnItemNarrowerThanTheIconAreaHasNoColumns) {
  // A column exists only if its left edge lies inside the item. The first edge is 28 at 96 dpi and
  // 56 at 192, so a width equal to the edge gives none and one pixel more gives one.
  struct Case {
    int resolution, width, columns;
  } cases[] = {{96, 27, 0}, {96, 28, 0}, {96, 29, 1}, {192, 56, 0}, {192, 57, 1}};
  for (const Case& c : cases) {
    ItemLayoutInput in = Input(1252, 0);
    in.resolutionX = in.resolutionY = c.resolution;
    in.width = c.width;
    EXPECT_EQ(ComputeItemLayout(in).columnCount, c.columns) << c.width << " at " << c.resolution;
  }
}

TEST(ItemLayoutColumns, ColumnWidthZeroStopsAfterTwentyColumnsAtOnePlace) {
  ItemLayoutInput in = Input(1252, 6);
  in.columnWidth = 0;
  const ItemLayout layout = ComputeItemLayout(in);
  // With no width the left edge never moves towards the right side, so the length of the strip is
  // what ends the columns.
  ASSERT_EQ(layout.columnCount, DayStripLength);
  for (int i = 0; i < DayStripLength; ++i) {
    EXPECT_EQ(layout.columns[i].text.left, 28);
    EXPECT_EQ(layout.columns[i].text.right, 28);
  }
  EXPECT_EQ(Label(layout.columns[1]), u"Sun") << "the weekday still moves on";
}

TEST(ItemLayoutMarks, CirclesSitOnStartsAndFertileLabelsAreRed) {
  // The entries not listed are zero, which means unmarked days. The first five columns cover both
  // kinds of start, both kinds of fertile day and a plain one.
  DayFlags strip[DayStripLength] = {DAY_PERIOD_START, DAY_FERTILE, DAY_PREDICTED_START, DAY_PREDICTED_FERTILE, 0};
  struct Case {
    int codePage, resolution;
    // The third box lies 60 pixels right of the first at both resolutions, because Input fixes the
    // column width at 30 and it is not scaled here. On code page 936 the circle starts at the
    // column's edge, 28, without the three-pixel offset.
    RECT firstBox, thirdBox;
  } cases[] = {
      // Centre (2 + 20) / 2 = 11, radius 6, three pixels in on code page 1252.
      {1252, 96, {31, 5, 43, 17}, {91, 5, 103, 17}},
      {936, 96, {28, 5, 40, 17}, {88, 5, 100, 17}},
      // 192 dpi: height 40, top 4, centre 22, radius 12, offset 6.
      {1252, 192, {62, 10, 86, 34}, {122, 10, 146, 34}},
  };
  for (const Case& c : cases) {
    ItemLayoutInput in = Input(c.codePage, 0, strip);
    in.resolutionX = in.resolutionY = c.resolution;
    in.height = ScalePixels(20, c.resolution);
    in.width = ScalePixels(240, c.resolution);
    const ItemLayout layout = ComputeItemLayout(in);
    ASSERT_GE(layout.columnCount, 5);
    const ItemColumn* col = layout.columns;
    EXPECT_TRUE(col[0].marker);
    EXPECT_FALSE(col[1].marker);
    EXPECT_TRUE(col[2].marker);
    EXPECT_FALSE(col[3].marker);
    EXPECT_FALSE(col[4].marker);
    EXPECT_EQ(Text(col[0].markerBox), Text(c.firstBox)) << c.codePage << " at " << c.resolution;
    EXPECT_EQ(Text(col[2].markerBox), Text(c.thirdBox)) << c.codePage << " at " << c.resolution;
    EXPECT_EQ(col[0].labelColour, TEXT) << "a start's label keeps the text colour";
    EXPECT_EQ(col[1].labelColour, FERTILE_LABEL_COLOUR);
    EXPECT_EQ(col[2].labelColour, TEXT);
    EXPECT_EQ(col[3].labelColour, FERTILE_LABEL_COLOUR);
    EXPECT_EQ(col[4].labelColour, TEXT);
  }
}

TEST(ItemLayoutMarks, SelectedItemsUseTheHighlightedTextColourButFertileDaysStayRed) {
  DayFlags strip[DayStripLength] = {0, DAY_FERTILE};
  ItemLayoutInput in = Input(1252, 0, strip);
  in.selected = true;
  const ItemLayout layout = ComputeItemLayout(in);
  // An unmarked day shows that the selected colour is in use; the fertile day beside it shows that
  // red takes precedence over it.
  EXPECT_EQ(layout.columns[0].labelColour, HIGHLIGHTED);
  EXPECT_EQ(layout.columns[1].labelColour, FERTILE_LABEL_COLOUR);
}

}  // namespace
