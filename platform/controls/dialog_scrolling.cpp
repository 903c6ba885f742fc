#include "platform/controls/dialog_scrolling.h"

#include <algorithm>

#include "platform/api/commctrl.h"
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_navigation.h"
#include "platform/controls/look.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/window_state.h"

namespace controls {
namespace {

// Ids no template uses, so GetDlgItem never hands a bar out for a control.
// Each bar starts a group of its own, so the arrow keys never move onto it.
constexpr int kScrollBarId = 0xFFFE;
constexpr int kHorizontalBarId = 0xFFFD;
constexpr int kCornerId = 0xFFFC;

struct DialogScroll {
  HWND bar = nullptr;    // vertical, at the right edge
  HWND hbar = nullptr;   // horizontal, at the bottom edge
  HWND corner = nullptr; // a blank square between the two, over the controls
  int offset = 0;        // [0, content - view height]
  int xOffset = 0;       // [0, contentWidth - view width]
  int content = 0;       // the controls' bottom with the content unscrolled, plus a margin
  int contentWidth = 0;  // their right edge, likewise
};

WindowStateTable<DialogScroll>& Scrolls() {
  static WindowStateTable<DialogScroll> table;
  return table;
}

bool Shown(HWND bar) { return bar != nullptr && IsWindow(bar) && HasStyle(bar, WS_VISIBLE); }

// The part of the client area the content shows in: less the bars.
int ViewHeight(HWND dialog, const DialogScroll& s) {
  return ClientRect(dialog).Height() - (Shown(s.hbar) ? look::ScrollBarWidth() : 0);
}
int ViewWidth(HWND dialog, const DialogScroll& s) {
  return ClientRect(dialog).Width() - (Shown(s.bar) ? look::ScrollBarWidth() : 0);
}

// A child's rectangle in the dialog's client coordinates.
Rect ChildRect(HWND dialog, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return Rect(r);
}

bool IsBar(const DialogScroll& s, HWND child) { return child == s.bar || child == s.hbar || child == s.corner; }

// The controls' extent with the content unscrolled, plus a margin.
void MeasureContent(HWND dialog, DialogScroll& s) {
  int bottom = 0;
  int right = 0;
  for (HWND child : ChildrenInOrder(dialog)) {
    // The style, not IsWindowVisible: the dialog itself is still hidden while it is set up.
    if (IsBar(s, child) || !HasStyle(child, WS_VISIBLE)) continue;
    const Rect r = ChildRect(dialog, child);
    bottom = std::max(bottom, r.bottom + s.offset);
    right = std::max(right, r.right + s.xOffset);
  }
  s.content = bottom + look::Scale(4);
  s.contentWidth = right + look::Scale(4);
}

int MaxOffset(HWND dialog, const DialogScroll& s) { return std::max(0, s.content - ViewHeight(dialog, s)); }
int MaxXOffset(HWND dialog, const DialogScroll& s) { return std::max(0, s.contentWidth - ViewWidth(dialog, s)); }

void ScrollTo(HWND dialog, DialogScroll& s, int xOffset, int offset) {
  offset = std::clamp(offset, 0, MaxOffset(dialog, s));
  xOffset = std::clamp(xOffset, 0, MaxXOffset(dialog, s));
  const int delta = offset - s.offset;
  const int xDelta = xOffset - s.xOffset;
  if (s.bar) SetScrollBarState(s.bar, offset, ViewHeight(dialog, s), s.content);
  if (s.hbar) SetScrollBarState(s.hbar, xOffset, ViewWidth(dialog, s), s.contentWidth);
  if (delta == 0 && xDelta == 0) return;
  s.offset = offset;
  s.xOffset = xOffset;
  for (HWND child : ChildrenInOrder(dialog)) {
    if (IsBar(s, child)) continue;
    Rect r = ChildRect(dialog, child);
    SetWindowPos(child, nullptr, r.left - xDelta, r.top - delta, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The title strip moves with the controls.
  InvalidateRect(dialog, nullptr, TRUE);
}

HWND MakeBar(HWND dialog, int id, DWORD style) {
  return CreateWindowEx(0, kScrollBarClass, u"", WS_CHILD | WS_GROUP | style, 0, 0, 0, 0, dialog,
                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

// The bars on top of the controls: they must take the taps over a control
// they cover. Where both show, the corner between them stays empty.
void PlaceBars(HWND dialog, const DialogScroll& s, bool vertical, bool horizontal) {
  Rect client = ClientRect(dialog);
  const int width = look::ScrollBarWidth();
  if (s.bar) {
    if (vertical)
      SetWindowPos(s.bar, HWND_TOP, client.right - width, 0, width, client.Height() - (horizontal ? width : 0),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
      ShowWindow(s.bar, SW_HIDE);
  }
  if (s.corner) {
    if (vertical && horizontal)
      SetWindowPos(s.corner, HWND_TOP, client.right - width, client.bottom - width, width, width,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
      ShowWindow(s.corner, SW_HIDE);
  }
  if (s.hbar) {
    if (horizontal)
      SetWindowPos(s.hbar, HWND_TOP, 0, client.bottom - width, client.Width() - (vertical ? width : 0), width,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
      ShowWindow(s.hbar, SW_HIDE);
  }
}

}  // namespace

void UpdateDialogScrolling(HWND dialog) {
  std::shared_ptr<DialogScroll> s = Scrolls().Find(dialog);
  if (!s) s = Scrolls().Create(dialog);
  MeasureContent(dialog, *s);
  const Rect client = ClientRect(dialog);
  const int barWidth = look::ScrollBarWidth();
  // Each bar takes room from the other direction: a dialog just too tall
  // gets a vertical bar, which may make it too wide, and so on.
  bool vertical = s->content > client.Height();
  bool horizontal = s->contentWidth > client.Width() - (vertical ? barWidth : 0);
  if (horizontal && !vertical) {
    vertical = s->content > client.Height() - barWidth;
    horizontal = s->contentWidth > client.Width() - (vertical ? barWidth : 0);
  }
  if (vertical && (!s->bar || !IsWindow(s->bar))) s->bar = MakeBar(dialog, kScrollBarId, 0);
  if (horizontal && (!s->hbar || !IsWindow(s->hbar))) s->hbar = MakeBar(dialog, kHorizontalBarId, kScrollBarHorizontal);
  if (vertical && horizontal && (!s->corner || !IsWindow(s->corner)))
    s->corner = CreateWindowEx(0, WC_STATIC, u"", WS_CHILD | WS_GROUP, 0, 0, 0, 0, dialog,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kCornerId)), nullptr, nullptr);
  PlaceBars(dialog, *s, vertical && s->bar, horizontal && s->hbar);
  ScrollTo(dialog, *s, s->xOffset, s->offset);
}

bool HandleDialogScrollBar(HWND dialog, HWND bar, WORD code, int position) {
  std::shared_ptr<DialogScroll> s = Scrolls().Find(dialog);
  if (!s || !bar || (bar != s->bar && bar != s->hbar)) return false;
  const bool across = bar == s->hbar;
  const int view = across ? ViewWidth(dialog, *s) : ViewHeight(dialog, *s);
  const int now = across ? s->xOffset : s->offset;
  const int line = look::Scale(16);
  int to = now;
  switch (code) {
    case SB_LINEUP: to = now - line; break;
    case SB_LINEDOWN: to = now + line; break;
    case SB_PAGEUP: to = now - std::max(line, view - line); break;
    case SB_PAGEDOWN: to = now + std::max(line, view - line); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = position; break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = across ? MaxXOffset(dialog, *s) : MaxOffset(dialog, *s); break;
    default: break;
  }
  if (across)
    ScrollTo(dialog, *s, to, s->offset);
  else
    ScrollTo(dialog, *s, s->xOffset, to);
  return true;
}

namespace {

// The offset that shows [low, high) of a view of the given length, moving
// as little as possible, with a margin where there is room for one. A part
// longer than the view shows from its start, and does not move at all when
// that start already shows.
int OffsetShowing(int offset, int low, int high, int view, int margin) {
  const int size = high - low;
  if (size > view) return low >= 0 && low < view - margin ? offset : offset + low - margin;
  const int room = std::min(margin, (view - size) / 2);
  if (low < 0) return offset + low - room;
  if (high > view) return offset + high + room - view;
  return offset;
}

}  // namespace

void ScrollIntoView(HWND dialog, HWND control) {
  std::shared_ptr<DialogScroll> s = Scrolls().Find(dialog);
  if (!s || (!Shown(s->bar) && !Shown(s->hbar))) return;
  HWND child = DialogChildHolding(dialog, control);
  if (!child || IsBar(*s, child)) return;
  const Rect r = ChildRect(dialog, child);
  const int margin = look::Scale(4);
  const int offset = Shown(s->bar) ? OffsetShowing(s->offset, r.top, r.bottom, ViewHeight(dialog, *s), margin) : s->offset;
  const int xOffset =
      Shown(s->hbar) ? OffsetShowing(s->xOffset, r.left, r.right, ViewWidth(dialog, *s), margin) : s->xOffset;
  ScrollTo(dialog, *s, xOffset, offset);
}

int DialogScrollOffset(HWND dialog) {
  std::shared_ptr<DialogScroll> s = Scrolls().Find(dialog);
  return s ? s->offset : 0;
}

void ForgetDialogScrolling(HWND dialog) { Scrolls().Erase(dialog); }

}  // namespace controls
