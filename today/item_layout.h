// The Today item's paint layout, computed apart from any drawing: where the
// icon goes, and for each day column its text rectangle, its label, the
// label's colour and, for a period start, the marker circle's box.
//
// Lengths are 96-dpi pixels scaled with ScalePixels (the horizontal
// resolution for x and widths, the vertical one for y and heights). The item
// is one line: the icon at the left, then one column per coming day, today
// first, as many as start inside the item's width, at most DayStripLength.
#pragma once

#include "model/day_classification.h"
#include "model/ui_language.h"
#include "platform/api/wintypes.h"

// A length of n pixels at 96 dpi on a screen of the given resolution: the
// plug-in's own rounding, (n * resolution + 48) / 96 truncated toward zero.
constexpr int ScalePixels(int n, int resolution) { return (n * resolution + 48) / 96; }

// Code page 1252 (model/ui_language.h) gets three-letter English labels,
// the Chinese ones one-character labels from string 161.

// Height of the item font (a negative character height): -11 at 96 dpi for
// code page 1252, -12 for the others.
int ItemFontHeight(int resolutionY, int codePage);
// Width of one day column from the widest weekday name, in pixels.
int ColumnWidthFor(int widestName, int codePage);
// The weekday names measured for the column width: "Sun".."Sat" on code
// page 1252, else their first two letters.
int MeasuredNameLength(int codePage);

constexpr COLORREF MARKER_COLOUR = 0x006464FF;        // circle outline and fill
constexpr COLORREF FERTILE_LABEL_COLOUR = 0x000000FF;  // pure red
constexpr DayFlags MARKER_FLAGS = DAY_PERIOD_START | DAY_PREDICTED_START;
constexpr DayFlags FERTILE_FLAGS = DAY_FERTILE | DAY_PREDICTED_FERTILE;

inline constexpr const WCHAR* EnglishWeekdays = u"SunMonTueWedThuFriSat";
// Position of Sunday's one-character name in string 161.
constexpr int WeekdayCharOffset = 39;

struct ItemLayoutInput {
  int resolutionX = 96;
  int resolutionY = 96;
  int codePage = CODE_PAGE_WESTERN;
  int columnWidth = 0;
  int width = 0;                  // the item window's size
  int height = 0;
  int firstWeekday = 0;           // 0 Sunday .. 6 Saturday, of the first column (today)
  const DayFlags* strip = nullptr;   // DayStripLength flags, or null for none
  const WCHAR* weekdayText = u"";    // string 161 of the language library
  bool selected = false;
  COLORREF textColour = 0;           // TODAYCOLOR_TEXT of the Today screen
  COLORREF highlightedTextColour = 0;   // TODAYCOLOR_HIGHLIGHTEDTEXT
};

struct ItemColumn {
  RECT text = {};           // where the label is drawn (single line, vertically centred)
  bool marker = false;      // a recorded or predicted period start
  RECT markerBox = {};      // the circle's bounding box when marker
  WCHAR label[4] = {};      // terminated; empty when string 161 has no name for the day
  int labelLength = 0;
  COLORREF labelColour = 0;
  int weekday = 0;
};

struct ItemLayout {
  POINT icon = {};          // top left of the icon, drawn in its own size
  int columnCount = 0;
  ItemColumn columns[DayStripLength];
};

ItemLayout ComputeItemLayout(const ItemLayoutInput& input);
