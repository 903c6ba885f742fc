// The month view's geometry, as plain arithmetic on the screen metrics.
//
// Every length is given for 96 dpi and scaled with ScaleViewLength, the
// horizontal ones with the horizontal resolution and the vertical ones with
// the vertical resolution; the few distances that stay fixed pixels are
// named where they are used. Rectangles are in view client coordinates with
// the platform convention (right and bottom outside). The panel is centred
// on the SCREEN width, not on the view's client area.
#pragma once

#include "platform/api/wintypes.h"

// A 96-dpi length at another resolution: unchanged at exactly 96 dpi, else
// the proportional length truncated and then raised to the next even number
// when odd (so 25 stays 25 at 96 dpi but becomes 34 at 128 and 131 dpi).
constexpr int ScaleViewLength(int base, int dpi) {
  if (dpi == 96) return base;
  return ((dpi * base) / 96 + 1) / 2 * 2;
}

struct ViewMetrics {
  int dpiX = 96;
  int dpiY = 96;
  int border = 1;          // SM_CXBORDER
  int screenWidth = 240;   // SM_CXSCREEN
  int screenHeight = 320;  // SM_CYSCREEN
};

struct ViewLayout {
  // Scaled lengths.
  int cellWidth = 0;
  int cellHeight = 0;
  int headerHeight = 0;
  int weekdayRowHeight = 0;
  int todayLineHeight = 0;
  int innerMargin = 0;
  int discRadius = 0;        // horizontal scale, used on both axes
  int buttonWidth = 0;
  int buttonHeight = 0;
  int arrowSize = 0;
  int monthYearGap = 0;
  int nextButtonInset = 0;

  int border = 0;
  int screenHeight = 0;
  bool landscape = false;    // width at least height: no statistics lines

  RECT frame{};              // the panel
  RECT band{};               // the shaded header band
  int weekdayTop = 0;        // first row of the weekday names
  int gridTop = 0;           // first row of week 0
  int todayTop = 0;          // first row of today's line
  int gridLeft = 0;          // first column of day column 0

  static ViewLayout Compute(const ViewMetrics& m);

  // Day cell of grid index k (0..41): week row k / 7, column k % 7.
  RECT Cell(int k) const;
  // The weekday name cell of column c.
  RECT WeekdayCell(int column) const;
  // The separator under the weekday names: from (x, y) up to, not including, endX.
  int SeparatorY() const { return weekdayTop + weekdayRowHeight - border - 1; }
  int SeparatorEndX() const { return frame.right - border - innerMargin; }
  // The rectangle today's line is measured in before it shrinks to its text.
  RECT TodayLineArea() const;
  // Where the statistics lines go (portrait screens only).
  RECT StatisticsArea() const;
  // The header's previous and next buttons; the previous button's inset from
  // the band is a fixed 6 pixels at every resolution.
  RECT PrevButton() const;
  RECT NextButton() const;
  // Rows covered by the header text: top of the band plus half the space the
  // line height leaves.
  int HeaderTextTop(int lineHeight) const { return band.top + (headerHeight - lineHeight) / 2; }
};

// The shading of a marked cell: inset by the border on the left and top only,
// so two shaded neighbours stay separated by a line of panel colour.
constexpr RECT ShadingRect(RECT cell, int border) {
  return RECT{cell.left + border, cell.top + border, cell.right, cell.bottom};
}
// The period disc's bounding box, centred on the cell.
constexpr RECT DiscRect(RECT cell, int radius) {
  const int cx = (cell.left + cell.right) / 2, cy = (cell.top + cell.bottom) / 2;
  return RECT{cx - radius, cy - radius, cx + radius, cy + radius};
}

// One column of an arrow glyph: x and the rows top..bottom, both inside.
struct ArrowColumn {
  int x;
  int top;
  int bottom;
};
// Column i (0..arrowSize-1) of the arrow in a header button; the previous
// button's glyph points left with its tip at left + o, the next button's
// points right with its tip at left + o + arrowSize.
ArrowColumn ArrowGlyphColumn(RECT button, int buttonWidth, int arrowSize, int i, bool pointsRight);

// The first day of the 42-day grid: the last day on or before the month's
// 1st whose weekday is the locale's first day of the week (both 0 = Sunday).
constexpr int FirstGridDay(int firstOfMonth, int weekdayOfFirst, int firstDayOfWeek) {
  return firstOfMonth - ((weekdayOfFirst - firstDayOfWeek + 7) % 7);
}
// The weekday (0 = Sunday) shown in column c.
constexpr int WeekdayOfColumn(int column, int firstDayOfWeek) {
  const int d = column + firstDayOfWeek;
  return d >= 7 ? d - 7 : d;
}
