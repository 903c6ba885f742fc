/*
 * Compute scales the base lengths once, centres the panel, then stacks band, weekday names, six
 * week rows and today's line downwards, each start taken from the one above. The const accessors
 * cut rectangles out of those stored fields, so they mean something only on a layout Compute
 * returned; a default one gives zeros. ArrowGlyphColumn needs no layout and works from the button
 * rectangle it is handed.
 */
#include "view/view_layout.h"

namespace {

// 96-dpi lengths of the month view.
constexpr int BASE_CELL_WIDTH = 25;
constexpr int BASE_CELL_HEIGHT = 18;
constexpr int BASE_HEADER_HEIGHT = 24;
constexpr int BASE_WEEKDAY_ROW_HEIGHT = 21;
constexpr int BASE_TODAY_LINE_HEIGHT = 21;
constexpr int BASE_INNER_MARGIN = 4;
constexpr int BASE_DISC_RADIUS = 8;
constexpr int BASE_BUTTON_WIDTH = 25;
constexpr int BASE_BUTTON_HEIGHT = 15;
constexpr int BASE_ARROW_SIZE = 5;
constexpr int BASE_MONTH_YEAR_GAP = 4;
constexpr int BASE_NEXT_BUTTON_INSET = 6;

// Fixed pixel distances.
constexpr int PANEL_TOP = 6;
// Compute uses this to offset PANEL_TOP in the frame's bottom, so the two must change together.
constexpr int PANEL_BOTTOM_EXTRA = 6;
constexpr int PREV_BUTTON_INSET = 6;
constexpr int STATISTICS_LEFT = 4;
constexpr int STATISTICS_GAP = 10;

}  // namespace

ViewLayout ViewLayout::Compute(const ViewMetrics& m) {
  ViewLayout v;
  v.cellWidth = ScaleViewLength(BASE_CELL_WIDTH, m.dpiX);
  v.cellHeight = ScaleViewLength(BASE_CELL_HEIGHT, m.dpiY);
  v.headerHeight = ScaleViewLength(BASE_HEADER_HEIGHT, m.dpiY);
  v.weekdayRowHeight = ScaleViewLength(BASE_WEEKDAY_ROW_HEIGHT, m.dpiY);
  v.todayLineHeight = ScaleViewLength(BASE_TODAY_LINE_HEIGHT, m.dpiY);
  v.innerMargin = ScaleViewLength(BASE_INNER_MARGIN, m.dpiX);
  v.discRadius = ScaleViewLength(BASE_DISC_RADIUS, m.dpiX);
  v.buttonWidth = ScaleViewLength(BASE_BUTTON_WIDTH, m.dpiX);
  v.buttonHeight = ScaleViewLength(BASE_BUTTON_HEIGHT, m.dpiY);
  v.arrowSize = ScaleViewLength(BASE_ARROW_SIZE, m.dpiX);
  v.monthYearGap = ScaleViewLength(BASE_MONTH_YEAR_GAP, m.dpiX);
  v.nextButtonInset = ScaleViewLength(BASE_NEXT_BUTTON_INSET, m.dpiX);
  v.border = m.border;
  v.screenHeight = m.screenHeight;
  // A square screen counts as landscape.
  v.landscape = m.screenWidth >= m.screenHeight;

  // A panel wider than the screen gets a negative left edge and is clipped.
  const int panelWidth = 7 * v.cellWidth + 2 * (v.innerMargin + m.border);
  // Summing lengths already rounded keeps the seven columns equal: at 120 dpi, 240 pixels wide
  // with border 1, cells are 32 and margins 6, so the panel is 238 wide and starts at 1.
  v.frame.left = (m.screenWidth - panelWidth) / 2;
  v.frame.right = v.frame.left + panelWidth;
  v.frame.top = PANEL_TOP;
  // The bottom counts from row 0, not from the panel's top: the fixed top of
  // 6 pixels is the extra 6 added here.
  v.frame.bottom = v.weekdayRowHeight + 2 * (3 * v.cellHeight + m.border) + v.todayLineHeight + v.headerHeight +
                   PANEL_BOTTOM_EXTRA;

  v.band = RECT{v.frame.left + m.border, v.frame.top + m.border, v.frame.right - m.border,
                v.frame.top + m.border + v.headerHeight};
  // One row of panel colour stays visible between the band and the names.
  v.weekdayTop = v.frame.top + v.headerHeight + m.border + 1;
  v.gridTop = v.weekdayTop + v.weekdayRowHeight;
  v.todayTop = v.gridTop + 6 * v.cellHeight;
  v.gridLeft = v.frame.left + m.border + v.innerMargin;
  return v;
}

// No range check: k = 41 gives row 5, column 6, whose bottom equals todayTop, and 42 would land on
// today's line.
RECT ViewLayout::Cell(int k) const {
  const int row = k / 7, column = k % 7;
  return RECT{gridLeft + column * cellWidth, gridTop + row * cellHeight, gridLeft + (column + 1) * cellWidth,
              gridTop + (row + 1) * cellHeight};
}

RECT ViewLayout::WeekdayCell(int column) const {
  return RECT{gridLeft + column * cellWidth, weekdayTop, gridLeft + (column + 1) * cellWidth,
              weekdayTop + weekdayRowHeight};
}

RECT ViewLayout::TodayLineArea() const {
  return RECT{frame.left + innerMargin, todayTop, frame.right - innerMargin, todayTop + todayLineHeight};
}

RECT ViewLayout::StatisticsArea() const {
  // The left edge is counted from the view, not the panel. The top can pass screenHeight on a
  // short screen, so check landscape first.
  return RECT{STATISTICS_LEFT, frame.bottom + STATISTICS_GAP, frame.right, screenHeight};
}

RECT ViewLayout::PrevButton() const {
  const int left = band.left + PREV_BUTTON_INSET, top = band.top + (headerHeight - buttonHeight) / 2;
  return RECT{left, top, left + buttonWidth, top + buttonHeight};
}

RECT ViewLayout::NextButton() const {
  const RECT prev = PrevButton();
  // Measured from the panel's outer edge, whereas the previous button starts from the band, inside
  // the border.
  const int right = frame.right - nextButtonInset;
  return RECT{right - buttonWidth, prev.top, right, prev.bottom};
}

ArrowColumn ArrowGlyphColumn(RECT button, int buttonWidth, int arrowSize, int i, bool pointsRight) {
  const int o = (buttonWidth - arrowSize) / 2;
  const int cy = (button.top + button.bottom) / 2;
  // Each step i moves one column from the tip towards the base and adds a pixel above and below:
  // width 25 and size 5 give o = 10, so i = 0 is one pixel and i = 4 is nine tall.
  const int x = pointsRight ? button.left + o + arrowSize - i : button.left + o + i;
  return ArrowColumn{x, cy - i, cy + i};
}
