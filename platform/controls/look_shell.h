// The shell's chrome, painted by the same look as the controls (look.h):
// the soft-key menu bar, the task bar, and the Today screen's header and
// background. The shell decides what to show (captions, the clock, which key
// is pressed); these functions decide what it looks like. The bars take
// their faces from the system colours, as the shell always showed them.
//
// As in look.h, every function draws with the font already selected into
// the DC (the Today header, which has two, takes them) and leaves the DC's
// colours and background mode as it found them.
#pragma once

#include <string_view>

#include "platform/api/gdi.h"
#include "platform/gdi/geometry.h"

namespace controls::look {

using gdi::Rect;

// The menu bar's face over its client area: the system button face, or the
// bar's own background when it has one, under a one-pixel frame line at
// the top.
void DrawMenuBarFace(HDC dc, const Rect& client, const COLORREF* background);
// One soft key in its slot below that line: highlighted while pressed,
// grey when disabled, its caption centred.
void DrawSoftKey(HDC dc, const Rect& slot, std::u16string_view caption, bool pressed, bool enabled);

// The task bar: dark blue, the title at the left (cut with an ellipsis when
// long) and the clock at the right, margin from the edges and each other.
void DrawTaskBar(HDC dc, const Rect& client, std::u16string_view title, std::u16string_view clock, int margin);

// The Today screen's background runs from white at the top to a light blue
// at the bottom of its client area; offsetY moves dc's coordinates to that
// client area's.
COLORREF TodayBackgroundAt(int y, int clientHeight);
void DrawTodayBackground(HDC dc, const Rect& r, int offsetY, int clientHeight);

// The header along the Today screen's top: the date over the owner line,
// margin in from the sides, and a rule in the highlight colour under them.
struct TodayHeader {
  std::u16string_view date;
  std::u16string_view owner;
  HFONT dateFont = nullptr;
  HFONT ownerFont = nullptr;
  COLORREF ink = 0;    // the texts
  COLORREF rule = 0;   // the line under them
};
void DrawTodayHeader(HDC dc, const Rect& client, int height, int margin, const TodayHeader& header);

}  // namespace controls::look
