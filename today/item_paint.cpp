// The item's creation, paint and background steps. The layout comes from
// ComputeItemLayout; this file only measures and draws.
#include "today/item_layout.h"
#include "today/plugin_state.h"

#include "platform/api/scoped_select.h"

namespace {

constexpr UINT IDS_CALENDAR_CHARS = 161;
// Must stay equal to the size of g_plugin.weekdayText; LoadString counts the closing null in it,
// so at most 199 characters of text arrive.
constexpr int WEEKDAY_TEXT_CAPACITY = 200;

COLORREF TodayColour(HWND item, WPARAM index) {
  return static_cast<COLORREF>(SendMessage(GetParent(item), TODAYM_GETCOLOR, index, 0));
}

// The widest weekday name in the item font, as DrawText measures it.
int WidestWeekdayName(HDC dc) {
  // The names stand three characters apart in EnglishWeekdays, so day 2 starts at offset 6, and
  // the code page decides how many characters are measured.
  const int length = MeasuredNameLength(g_plugin.uiCodePage);
  int widest = 0;
  for (int day = 0; day < 7; ++day) {
    // DT_CALCRECT draws nothing and writes the text's extent into r, so each pass needs a fresh
    // rectangle.
    RECT r = {0, 0, 20000, 20000};
    DrawText(dc, EnglishWeekdays + 3 * day, length, &r, DT_CALCRECT | DT_SINGLELINE);
    if (r.right > widest) widest = r.right;
  }
  return widest;
}

}  // namespace

// Clearing the handle makes a second call do nothing, which matters because creation, WM_DESTROY
// and Detach all come here.
void DeleteItemFont() {
  if (g_plugin.font != nullptr) {
    DeleteObject(g_plugin.font);
    g_plugin.font = nullptr;
  }
}

void OnItemCreate(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  DeleteItemFont();
  LOGFONT font = {};
  // The system font supplies the face and character set; only weight and height are replaced.
  GetObject(GetStockObject(SYSTEM_FONT), sizeof font, &font);
  font.lfWeight = 400;
  // This device context's own resolution, not the kept screen value.
  font.lfHeight = ItemFontHeight(GetDeviceCaps(dc, LOGPIXELSY), g_plugin.uiCodePage);
  g_plugin.font = CreateFontIndirect(&font);
  {
    // The column width is measured in the new font, so the font comes first; the block ends the
    // selection before the device context is released.
    ScopedSelectObject selectFont(dc, g_plugin.font);
    g_plugin.columnWidth = ColumnWidthFor(WidestWeekdayName(dc), g_plugin.uiCodePage);
  }
  ReleaseDC(hwnd, dc);
  if (g_plugin.languageLibrary != nullptr)
    LoadString(g_plugin.languageLibrary, IDS_CALENDAR_CHARS, g_plugin.weekdayText, WEEKDAY_TEXT_CAPACITY);
}

void OnItemPaint(HWND hwnd) {
  ItemLayoutInput input;
  input.firstWeekday = FirstColumnWeekday();
  ComputeStrip(g_plugin.firstDay);
  RECT window = {};
  GetWindowRect(hwnd, &window);
  input.width = window.right - window.left;
  input.height = window.bottom - window.top;
  input.resolutionX = HorizontalResolution();
  input.resolutionY = VerticalResolution();
  input.codePage = g_plugin.uiCodePage;
  input.columnWidth = g_plugin.columnWidth;
  input.strip = g_plugin.strip;
  input.weekdayText = g_plugin.weekdayText;
  input.selected = g_plugin.selected;
  const COLORREF labelColour =
      TodayColour(hwnd, g_plugin.selected ? TODAYCOLOR_HIGHLIGHTEDTEXT : TODAYCOLOR_TEXT);
  input.textColour = labelColour;
  input.highlightedTextColour = labelColour;
  const ItemLayout layout = ComputeItemLayout(input);

  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  SetBkMode(dc, TRANSPARENT);
  // Zero sizes without DI_DEFAULTSIZE draw the icon at its own size, already scaled when Attach
  // loaded it.
  if (g_plugin.icon != nullptr) DrawIconEx(dc, layout.icon.x, layout.icon.y, g_plugin.icon, 0, 0, 0, nullptr, DI_NORMAL);
  // One marker pen and brush for the whole strip.
  HPEN markerPen = CreatePen(PS_SOLID, 1, MARKER_COLOUR);
  HBRUSH markerBrush = CreateSolidBrush(MARKER_COLOUR);
  {
    // The block takes pen and brush out of the device context before they are deleted, since GDI
    // does not delete a selected object.
    ScopedSelectObject selectFont(dc, g_plugin.font);
    ScopedSelectObject selectPen(dc, markerPen);
    ScopedSelectObject selectBrush(dc, markerBrush);
    for (int i = 0; i < layout.columnCount; ++i) {
      const ItemColumn& column = layout.columns[i];
      // The marker goes down first so the label, drawn with a transparent background, stays on top
      // of it.
      if (column.marker)
        Ellipse(dc, column.markerBox.left, column.markerBox.top, column.markerBox.right, column.markerBox.bottom);
      SetTextColor(dc, column.labelColour);
      RECT text = column.text;
      DrawText(dc, column.label, column.labelLength, &text, DT_SINGLELINE | DT_VCENTER);
    }
  }
  DeleteObject(markerPen);
  DeleteObject(markerBrush);
  EndPaint(hwnd, &paint);
}

void OnItemEraseBackground(HWND hwnd, HDC dc) {
  RECT client = {};
  GetClientRect(hwnd, &client);
  if (g_plugin.selected) {
    const COLORREF previous = SetBkColor(dc, TodayColour(hwnd, TODAYCOLOR_HIGHLIGHT));
    // Zero characters with ETO_OPAQUE just fill the rectangle in the background colour, with no
    // brush to create.
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &client, u"", 0, nullptr);
    SetBkColor(dc, previous);
  } else {
    TODAYDRAWWATERMARKINFO watermark;
    watermark.hdc = dc;
    watermark.rc = client;
    watermark.hwnd = hwnd;
    SendMessage(GetParent(hwnd), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&watermark));
  }
}
