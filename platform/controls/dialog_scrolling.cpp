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

// An id no template uses, so GetDlgItem never hands the bar out for a control.
// The bar starts a group of its own, so the arrow keys never move onto it.
constexpr int kScrollBarId = 0xFFFE;

struct DialogScroll {
  HWND bar = nullptr;
  int offset = 0;    // [0, content - view]
  int content = 0;   // the controls' bottom with the content unscrolled, plus a margin
};

WindowStateTable<DialogScroll>& Scrolls() {
  static WindowStateTable<DialogScroll> table;
  return table;
}

int ViewHeight(HWND dialog) { return ClientRect(dialog).Height(); }

// A child's rectangle in the dialog's client coordinates.
Rect ChildRect(HWND dialog, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return Rect(r);
}

int ContentHeight(HWND dialog, const DialogScroll& s) {
  int bottom = 0;
  for (HWND child : ChildrenInOrder(dialog)) {
    // The style, not IsWindowVisible: the dialog itself is still hidden while it is set up.
    if (child == s.bar || !HasStyle(child, WS_VISIBLE)) continue;
    bottom = std::max(bottom, ChildRect(dialog, child).bottom + s.offset);
  }
  return bottom + look::Scale(4);
}

int MaxOffset(HWND dialog, const DialogScroll& s) { return std::max(0, s.content - ViewHeight(dialog)); }

void ScrollTo(HWND dialog, DialogScroll& s, int offset) {
  offset = std::clamp(offset, 0, MaxOffset(dialog, s));
  const int delta = offset - s.offset;
  if (s.bar) SetScrollBarState(s.bar, offset, ViewHeight(dialog), s.content);
  if (delta == 0) return;
  s.offset = offset;
  for (HWND child : ChildrenInOrder(dialog)) {
    if (child == s.bar) continue;
    Rect r = ChildRect(dialog, child);
    SetWindowPos(child, nullptr, r.left, r.top - delta, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The title strip moves with the controls.
  InvalidateRect(dialog, nullptr, TRUE);
}

void PlaceBar(HWND dialog, const DialogScroll& s) {
  Rect client = ClientRect(dialog);
  const int width = look::ScrollBarWidth();
  // On top of the controls: it must take the taps over a control it covers.
  SetWindowPos(s.bar, HWND_TOP, client.right - width, 0, width, client.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

}  // namespace

void UpdateDialogScrolling(HWND dialog) {
  std::shared_ptr<DialogScroll> s = Scrolls().Find(dialog);
  if (!s) s = Scrolls().Create(dialog);
  s->content = ContentHeight(dialog, *s);
  const bool needed = s->content > ViewHeight(dialog);
  if (!needed) {
    ScrollTo(dialog, *s, 0);
    if (s->bar) ShowWindow(s->bar, SW_HIDE);
    return;
  }
  if (!s->bar || !IsWindow(s->bar)) {
    s->bar = CreateWindowEx(0, kScrollBarClass, u"", WS_CHILD | WS_GROUP, 0, 0, 0, 0, dialog,
                            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kScrollBarId)), nullptr, nullptr);
    if (!s->bar) return;
  }
  PlaceBar(dialog, *s);
  ScrollTo(dialog, *s, s->offset);
  SetScrollBarState(s->bar, s->offset, ViewHeight(dialog), s->content);
}

bool HandleDialogScrollBar(HWND dialog, HWND bar, WORD code, int position) {
  std::shared_ptr<DialogScroll> s = Scrolls().Find(dialog);
  if (!s || !bar || bar != s->bar) return false;
  const int view = ViewHeight(dialog);
  const int line = look::Scale(16);
  switch (code) {
    case SB_LINEUP: ScrollTo(dialog, *s, s->offset - line); break;
    case SB_LINEDOWN: ScrollTo(dialog, *s, s->offset + line); break;
    case SB_PAGEUP: ScrollTo(dialog, *s, s->offset - std::max(line, view - line)); break;
    case SB_PAGEDOWN: ScrollTo(dialog, *s, s->offset + std::max(line, view - line)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(dialog, *s, position); break;
    case SB_TOP: ScrollTo(dialog, *s, 0); break;
    case SB_BOTTOM: ScrollTo(dialog, *s, MaxOffset(dialog, *s)); break;
    default: break;
  }
  return true;
}

void ScrollIntoView(HWND dialog, HWND control) {
  std::shared_ptr<DialogScroll> s = Scrolls().Find(dialog);
  if (!s || !s->bar || !IsWindowVisible(s->bar)) return;
  HWND child = DialogChildHolding(dialog, control);
  if (!child || child == s->bar) return;
  const Rect r = ChildRect(dialog, child);
  const int view = ViewHeight(dialog);
  const int margin = look::Scale(4);
  if (r.top < 0 || r.Height() + 2 * margin > view) {
    ScrollTo(dialog, *s, s->offset + r.top - margin);
  } else if (r.bottom > view) {
    ScrollTo(dialog, *s, s->offset + r.bottom + margin - view);
  }
}

int DialogScrollOffset(HWND dialog) {
  std::shared_ptr<DialogScroll> s = Scrolls().Find(dialog);
  return s ? s->offset : 0;
}

void ForgetDialogScrolling(HWND dialog) { Scrolls().Erase(dialog); }

}  // namespace controls
