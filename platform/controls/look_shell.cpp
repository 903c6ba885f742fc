/*
 * Paints the shell's bars and the Today screen out of the fills, lines and labels of look.h.
 * Nothing is kept between calls: the caller passes the state and geometry each time. Each function
 * fills its background before drawing lines and text, since a later fill would cover them. The
 * gradient goes through TodayBackgroundAt for single rows as well as for whole areas, so both give
 * the same colour for the same row.
 */
#include "platform/controls/look_shell.h"

#include "platform/api/scoped_select.h"
#include "platform/api/user.h"
#include "platform/controls/look.h"

namespace controls::look {
namespace {

constexpr COLORREF kTaskBarColor = RGB(0, 0, 128);
constexpr COLORREF kTaskBarTextColor = RGB(255, 255, 255);
constexpr COLORREF kTodayTopColor = RGB(255, 255, 255);
constexpr COLORREF kTodayBottomColor = RGB(206, 222, 247);

// Multiplies before dividing to keep the fraction: from 255 to 206 at y 50 of 100 is 255 - 2450 /
// 100 = 231. A height of zero or less gives from, which avoids dividing by zero.
int Mix(int from, int to, int y, int height) { return height <= 0 ? from : from + (to - from) * y / height; }

}  // namespace

void DrawMenuBarFace(HDC dc, const Rect& client, const COLORREF* background) {
  FillSolid(dc, client, background ? *background : GetSysColor(COLOR_BTNFACE));
  HorizontalLine(dc, client.left, client.right, client.top, GetSysColor(COLOR_WINDOWFRAME));
}

// Pressed wins over disabled in the choice of ink, because the caption then stands on the
// highlight.
void DrawSoftKey(HDC dc, const Rect& slot, std::u16string_view caption, bool pressed, bool enabled) {
  if (pressed) FillSolid(dc, slot, GetSysColor(COLOR_HIGHLIGHT));
  COLORREF ink = GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  DrawLabel(dc, caption, slot, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink);
}

void DrawTaskBar(HDC dc, const Rect& client, std::u16string_view title, std::u16string_view clock, int margin) {
  FillSolid(dc, client, kTaskBarColor);
  DrawLabel(dc, clock, Rect(client.left, client.top, client.right - margin, client.bottom),
            DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, kTaskBarTextColor);
  // The clock's width limits the title: with a client 240 wide, margin 4 and a clock 30 wide, the
  // title ends at 202 and the clock starts at 206. If measuring fails, the width counts as 0.
  SIZE clockSize;
  if (!GetTextExtentPoint32(dc, clock.data(), static_cast<int>(clock.size()), &clockSize)) clockSize.cx = 0;
  DrawLabel(dc, title, Rect(client.left + margin, client.top, client.right - 2 * margin - clockSize.cx, client.bottom),
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, kTaskBarTextColor);
}

// Rows outside the client area take the nearest end's colour; without the clamp a channel could
// leave 0..255.
COLORREF TodayBackgroundAt(int y, int clientHeight) {
  if (y < 0) y = 0;
  if (y > clientHeight) y = clientHeight;
  return RGB(Mix(GetRValue(kTodayTopColor), GetRValue(kTodayBottomColor), y, clientHeight),
             Mix(GetGValue(kTodayTopColor), GetGValue(kTodayBottomColor), y, clientHeight),
             Mix(GetBValue(kTodayTopColor), GetBValue(kTodayBottomColor), y, clientHeight));
}

void DrawTodayBackground(HDC dc, const Rect& r, int offsetY, int clientHeight) {
  // Rows of one colour are filled together: the gradient changes colour
  // only every few rows.
  int y = r.top;
  while (y < r.bottom) {
    const COLORREF colour = TodayBackgroundAt(y + offsetY, clientHeight);
    // Starting one row on guarantees progress, even where each row has its own colour.
    int end = y + 1;
    while (end < r.bottom && TodayBackgroundAt(end + offsetY, clientHeight) == colour) ++end;
    FillSolid(dc, Rect(r.left, y, r.right, end), colour);
    y = end;
  }
}

void DrawTodayHeader(HDC dc, const Rect& client, int height, int margin, const TodayHeader& header) {
  const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  const Rect date(margin, margin, client.right - margin, height / 2 + margin / 2);
  {
    ScopedSelectObject selectFont(dc, header.dateFont);   // puts back the DC's font after both lines
    DrawLabel(dc, header.date, date, format, header.ink);
    SelectObject(dc, header.ownerFont);
    DrawLabel(dc, header.owner, Rect(margin, date.bottom, client.right - margin, height - margin / 2), format,
              header.ink);
  }
  HorizontalLine(dc, margin, client.right - margin, height - 2, header.rule);
}

}  // namespace controls::look
