#include "today/item_layout.h"

int ItemFontHeight(int resolutionY, int codePage) {
  // 1/9 and 1/8 of an inch; the sum is formed in double precision and then
  // truncated, so 96 dpi gives 11 and 12.
  const double k = codePage == CODE_PAGE_WESTERN ? 1.0 / 9.0 : 0.125;
  return -static_cast<int>(resolutionY * k + 0.5);
}

int ColumnWidthFor(int widestName, int codePage) {
  const double f = codePage == CODE_PAGE_WESTERN ? 1.4 : 1.2;
  return static_cast<int>(widestName * f + 0.5);
}

int MeasuredNameLength(int codePage) { return codePage == CODE_PAGE_WESTERN ? 3 : 2; }

namespace {

int TextLength(const WCHAR* text) {
  int n = 0;
  while (text != nullptr && text[n] != 0) ++n;
  return n;
}

void SetLabel(ItemColumn& column, const ItemLayoutInput& input, int weekday) {
  if (input.codePage == CODE_PAGE_WESTERN) {
    for (int i = 0; i < 3; ++i) column.label[i] = EnglishWeekdays[3 * weekday + i];
    column.labelLength = 3;
  } else {
    // A string 161 too short for this day leaves the label empty rather
    // than reading past its end.
    const int position = WeekdayCharOffset + weekday;
    if (position < TextLength(input.weekdayText)) {
      column.label[0] = input.weekdayText[position];
      column.labelLength = 1;
    }
  }
  column.label[column.labelLength] = 0;
}

}  // namespace

ItemLayout ComputeItemLayout(const ItemLayoutInput& input) {
  const auto sx = [&](int n) { return ScalePixels(n, input.resolutionX); };
  const auto sy = [&](int n) { return ScalePixels(n, input.resolutionY); };
  ItemLayout layout;
  layout.icon = {sx(2), sy(2)};

  RECT text = {sx(28), sy(2), input.width, input.height};
  const COLORREF labelColour = input.selected ? input.highlightedTextColour : input.textColour;
  const int markerOffset = input.codePage == CODE_PAGE_WESTERN ? sx(3) : 0;
  int weekday = input.firstWeekday;
  // Columns start while there is room for their left edge; the last may be
  // cut off at the right. A column width of 0 stops after the 20 days.
  for (int day = 0; text.left < input.width && day < DayStripLength; ++day) {
    if (weekday >= 7 || weekday < 0) weekday = 0;
    text.right = text.left + input.columnWidth;
    ItemColumn& column = layout.columns[day];
    column.text = text;
    column.weekday = weekday;
    const DayFlags flags = input.strip != nullptr ? input.strip[day] : 0;
    if ((flags & MARKER_FLAGS) != 0) {
      const int centre = (text.top + text.bottom) / 2;
      column.marker = true;
      column.markerBox = {text.left + markerOffset, centre - sy(6), text.left + markerOffset + 2 * sx(6),
                          centre + sy(6)};
    }
    SetLabel(column, input, weekday);
    column.labelColour = (flags & FERTILE_FLAGS) != 0 ? FERTILE_LABEL_COLOUR : labelColour;
    text.left += input.columnWidth;
    ++weekday;
    layout.columnCount = day + 1;
  }
  return layout;
}
