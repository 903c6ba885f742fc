/*
 * Turns stylus input on a bar into WM_HSCROLL or WM_VSCROLL messages to its parent, which decides
 * the scrolling. The bar never moves its own thumb: the stored position changes only when
 * SetScrollBarState is called. A press records the part hit and takes the capture; later moves,
 * timer ticks and the release act on that recorded part until it is cleared. Painting, hit testing
 * and dragging all recompute the same layout from the stored state and the client rectangle.
 */
#include "platform/controls/scroll_bar.h"

#include <algorithm>

#include "platform/api/commctrl.h"
#include "platform/controls/control_common.h"
#include "platform/controls/control_skeleton.h"
#include "platform/controls/look.h"

namespace controls {
namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstDelayMs = 400;
constexpr UINT kRepeatMs = 100;

// SetScrollBarState keeps page >= 1, total >= page and 0 <= position <= total - page. The defaults
// fit this too and leave a scroll range of 0.
struct ScrollBar {
  int position = 0;
  int page = 1;
  int total = 1;
  look::ScrollPart pressed = look::ScrollPart::None;
  int grab = 0;   // the pointer's distance from the thumb's top while dragging
};

struct ScrollBarControl {
  using Record = ScrollBar;
  static void Destroying(HWND hwnd, ScrollBar&) {
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  static void Paint(HWND hwnd, const ScrollBar& s);
  static LRESULT Message(HWND hwnd, ScrollBar& s, UINT message, WPARAM wParam, LPARAM lParam);
};
using Bars = ControlSkeleton<ScrollBarControl>;

bool Horizontal(HWND hwnd) { return (StyleOf(hwnd) & kScrollBarHorizontal) != 0; }

look::ScrollBarLayout Layout(HWND hwnd, const ScrollBar& s) {
  return look::LayOutScrollBar(ClientRect(hwnd), s.position, s.page, s.total, Horizontal(hwnd));
}

// The pointer's place along the bar.
int Along(HWND hwnd, gdi::Point p) { return Horizontal(hwnd) ? p.x : p.y; }

// The position shares wParam with the code and has 16 bits, so it is clamped: 70000 arrives as
// 65535 instead of wrapping to 4464. SendMessage returns after the parent has handled the notice,
// so the stored position may have changed by then.
void Notify(HWND hwnd, WORD code, int position = 0) {
  HWND parent = GetParent(hwnd);
  if (parent)
    SendMessage(parent, Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(std::clamp(position, 0, 0xFFFF))),
                reinterpret_cast<LPARAM>(hwnd));
}

// The notice a press on a part sends, again at each repeat.
WORD CodeFor(look::ScrollPart part) {
  switch (part) {
    case look::ScrollPart::Up: return SB_LINEUP;
    case look::ScrollPart::Down: return SB_LINEDOWN;
    case look::ScrollPart::PageUp: return SB_PAGEUP;
    // Stands for PageDown; the thumb does not get here, as Press and the timer both leave it out.
    default: return SB_PAGEDOWN;
  }
}

void Press(HWND hwnd, ScrollBar& s, gdi::Point p) {
  look::ScrollBarLayout bar = Layout(hwnd, s);
  if (bar.thumb.Empty()) return;   // nothing to scroll
  if (bar.up.Contains(p)) {
    s.pressed = look::ScrollPart::Up;
  } else if (bar.down.Contains(p)) {
    s.pressed = look::ScrollPart::Down;
  } else if (bar.thumb.Contains(p)) {
    s.pressed = look::ScrollPart::Thumb;
    // With the thumb's top at 30 and a press at 37, grab is 7; subtracting it during the drag
    // keeps the thumb from jumping to the pointer.
    s.grab = Along(hwnd, p) - (Horizontal(hwnd) ? bar.thumb.left : bar.thumb.top);
  } else if (Horizontal(hwnd) ? p.x < bar.thumb.left : p.y < bar.thumb.top) {
    s.pressed = look::ScrollPart::PageUp;
  } else {
    s.pressed = look::ScrollPart::PageDown;
  }
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
  if (s.pressed == look::ScrollPart::Thumb) return;
  Notify(hwnd, CodeFor(s.pressed));
  SetTimer(hwnd, kRepeatTimer, kFirstDelayMs, nullptr);
}

// The position that puts the thumb's top (left edge) under the pointer less the grab.
int PositionForDrag(HWND hwnd, const ScrollBar& s, int pointer) {
  look::ScrollBarLayout bar = Layout(hwnd, s);
  const bool across = Horizontal(hwnd);
  int travel = across ? bar.track.Width() - bar.thumb.Width() : bar.track.Height() - bar.thumb.Height();
  int range = s.total - s.page;
  // Avoids dividing by zero, and returning the current position makes the callers send nothing.
  if (travel <= 0 || range <= 0) return s.position;
  int offset = std::clamp(pointer - s.grab - (across ? bar.track.left : bar.track.top), 0, travel);
  // Adding half of travel rounds to the nearest position: with travel 80, range 50 and offset 41,
  // 2090 / 80 gives 26, where plain division would give 25. The full offset of 80 still gives
  // exactly 50.
  return (offset * range + travel / 2) / travel;
}

void Release(HWND hwnd, ScrollBar& s, bool notify) {
  KillTimer(hwnd, kRepeatTimer);
  bool wasPressed = s.pressed != look::ScrollPart::None;
  bool wasThumb = s.pressed == look::ScrollPart::Thumb;
  // Cleared before any notice goes out, so a second call for the same press, such as from the
  // WM_CAPTURECHANGED that ReleaseCapture causes, returns early and SB_ENDSCROLL is sent once.
  s.pressed = look::ScrollPart::None;
  if (!wasPressed) return;
  InvalidateRect(hwnd, nullptr, FALSE);
  if (!notify) return;
  if (wasThumb) Notify(hwnd, SB_THUMBPOSITION, s.position);
  Notify(hwnd, SB_ENDSCROLL);
}

void ScrollBarControl::Paint(HWND hwnd, const ScrollBar& s) {
  PaintScope paint(hwnd, nullptr);
  if (paint.dc()) look::DrawScrollBar(paint.dc(), Layout(hwnd, s), s.pressed, !IsWindowEnabled(hwnd));
}

LRESULT ScrollBarControl::Message(HWND hwnd, ScrollBar& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // The bar never takes the focus: scrolling leaves it where the user put it.
      Press(hwnd, s, gdi::Point(PointFromLParam(lParam)));
      return 0;
    case WM_MOUSEMOVE:
      if (s.pressed == look::ScrollPart::Thumb) {
        int position = PositionForDrag(hwnd, s, Along(hwnd, gdi::Point(PointFromLParam(lParam))));
        if (position != s.position) Notify(hwnd, SB_THUMBTRACK, position);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer && s.pressed != look::ScrollPart::None && s.pressed != look::ScrollPart::Thumb) {
        // Setting the same timer id replaces the long first delay with the short interval: a held
        // arrow notifies at about 0, 400, 500 and 600 ms.
        SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
        Notify(hwnd, CodeFor(s.pressed));
      }
      return 0;
    case WM_LBUTTONUP:
      // The thumb ends where the stylus is lifted, even when no move came between.
      if (s.pressed == look::ScrollPart::Thumb) {
        int position = PositionForDrag(hwnd, s, Along(hwnd, gdi::Point(PointFromLParam(lParam))));
        if (position != s.position) Notify(hwnd, SB_THUMBTRACK, position);
      }
      Release(hwnd, s, true);
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CANCELMODE:
      Release(hwnd, s, true);
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      Release(hwnd, s, true);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Sends no notice, so a parent can call this from its scroll handler. The limits are applied in
// order because each relies on the one before: position 90 with page 20 and total 100 becomes 80.
void SetScrollBarState(HWND bar, int position, int page, int total) {
  std::shared_ptr<ScrollBar> s = Bars::Find(bar);
  if (!s) return;
  page = std::max(1, page);
  total = std::max(page, total);
  position = std::clamp(position, 0, total - page);
  if (s->position == position && s->page == page && s->total == total) return;
  s->position = position;
  s->page = page;
  s->total = total;
  InvalidateRect(bar, nullptr, FALSE);
}

int ScrollBarPosition(HWND bar) {
  std::shared_ptr<ScrollBar> s = Bars::Find(bar);
  return s ? s->position : 0;
}

WNDPROC ScrollBarWindowProc() { return Bars::WindowProc; }

}  // namespace controls
