// The up-down control (msctls_updown32): two arrow buttons that step a
// position within a range and, with UDS_SETBUDDYINT, write it into the buddy
// window's text ("%d"; thousands separators are never written here, so
// UDS_NOTHOUSANDS changes nothing).
//
// The range follows the Win32 rule: "up" moves from lower towards upper,
// so when lower > upper the up arrow decreases the position. Without
// UDS_WRAP a step stops at the range's end; with it the position wraps to
// the other end. Each step asks the parent with UDN_DELTAPOS (a non-zero
// answer refuses it) and then reports WM_VSCROLL (WM_HSCROLL with UDS_HORZ)
// with SB_THUMBPOSITION and the new position. Holding an arrow repeats the
// step on a device-time timer. UDS_AUTOBUDDY takes the previous sibling (the
// control created just before it) as buddy; UDS_ALIGNRIGHT/LEFT attach the
// control to the buddy's side; UDS_ARROWKEYS subclasses the buddy so its up
// and down keys step too.
#include <algorithm>
#include <string>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/controls/control_skeleton.h"
#include "platform/controls/dialog_navigation.h"
#include "platform/controls/look.h"
#include "platform/controls/window_state.h"

namespace controls {
namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstDelayMs = 400;
constexpr UINT kRepeatMs = 100;

enum class Part { None, Up, Down };

struct UpDown {
  int lower = 0;
  int upper = 100;
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  WNDPROC buddyProc = nullptr;   // the buddy's procedure before we subclassed it
  Part pressed = Part::None;     // arrow held by the stylus
  bool overPressed = false;      // stylus still over that arrow
};

struct UpDownControl {
  using Record = UpDown;
  static void Created(HWND hwnd, UpDown& u, const CREATESTRUCT*);
  static void Destroying(HWND hwnd, UpDown& u);
  static void Paint(HWND hwnd, const UpDown& u);
  static LRESULT Message(HWND hwnd, UpDown& u, UINT message, WPARAM wParam, LPARAM lParam);
};
using UpDowns = ControlSkeleton<UpDownControl>;

// The up-down that subclassed a buddy window.
struct BuddyLink {
  HWND upDown = nullptr;
  WNDPROC previous = nullptr;
};

WindowStateTable<BuddyLink>& BuddyLinks() {
  static WindowStateTable<BuddyLink> table;
  return table;
}

bool Horizontal(HWND hwnd) { return (StyleOf(hwnd) & UDS_HORZ) != 0; }

// The two arrow rectangles: up/right first.
void ArrowRects(HWND hwnd, Rect* up, Rect* down) {
  Rect c = ClientRect(hwnd);
  if (Horizontal(hwnd)) {
    int mid = c.left + c.Width() / 2;
    *down = Rect(c.left, c.top, mid, c.bottom);   // left arrow decreases
    *up = Rect(mid, c.top, c.right, c.bottom);
  } else {
    int mid = c.top + c.Height() / 2;
    *up = Rect(c.left, c.top, c.right, mid);
    *down = Rect(c.left, mid, c.right, c.bottom);
  }
}

void WriteBuddy(HWND hwnd, const UpDown& u) {
  if (!u.buddy || !IsWindow(u.buddy) || !(StyleOf(hwnd) & UDS_SETBUDDYINT)) return;
  std::u16string text;
  bool negative = u.pos < 0;
  long long v = negative ? -static_cast<long long>(u.pos) : u.pos;
  if (u.base == 16) {
    do {
      int digit = static_cast<int>(v % 16);
      text.insert(text.begin(), static_cast<char16_t>(digit < 10 ? u'0' + digit : u'A' + digit - 10));
      v /= 16;
    } while (v > 0);
    text.insert(0, u"0x");
  } else {
    do {
      text.insert(text.begin(), static_cast<char16_t>(u'0' + v % 10));
      v /= 10;
    } while (v > 0);
  }
  if (negative) text.insert(text.begin(), u'-');
  SetWindowText(u.buddy, text.c_str());
}

// Reads the buddy's number back, as the control does before each step, so
// a typed value is the base of the next step. False when it is no number.
bool ReadBuddy(HWND hwnd, UpDown& u) {
  if (!u.buddy || !IsWindow(u.buddy) || !(StyleOf(hwnd) & UDS_SETBUDDYINT)) return true;
  std::u16string text = WindowText(u.buddy);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
  }
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == u',') continue;
    if (text[i] < u'0' || text[i] > u'9') return false;
    v = v * 10 + (text[i] - u'0');
    if (v > 0x7FFFFFFF) return false;
  }
  u.pos = static_cast<int>(negative ? -v : v);
  return true;
}

int ClampToRange(const UpDown& u, int pos) {
  return std::clamp(pos, std::min(u.lower, u.upper), std::max(u.lower, u.upper));
}

// One step "up" (towards upper) when up is true.
void Step(HWND hwnd, UpDown& u, bool up) {
  if (!ReadBuddy(hwnd, u)) u.pos = ClampToRange(u, u.pos);
  int direction = (u.upper >= u.lower) ? 1 : -1;
  int delta = up ? direction : -direction;
  int lo = std::min(u.lower, u.upper), hi = std::max(u.lower, u.upper);
  int next = u.pos + delta;
  if (next > hi || next < lo) {
    if (!(StyleOf(hwnd) & UDS_WRAP)) {
      if (u.pos < lo || u.pos > hi) next = ClampToRange(u, u.pos);
      else return;   // at the end: nothing happens
    } else {
      next = next > hi ? lo : hi;
    }
    delta = next - u.pos;
    if (delta == 0) return;
  }
  NMUPDOWN nm;
  nm.iPos = u.pos;
  nm.iDelta = delta;
  if (NotifyParent(hwnd, &nm.hdr, UDN_DELTAPOS) != 0) return;   // the parent refused
  if (!IsWindow(hwnd)) return;
  u.pos = next;
  WriteBuddy(hwnd, u);
  HWND parent = GetParent(hwnd);
  if (parent) {
    UINT message = Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL;
    SendMessage(parent, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(u.pos)), reinterpret_cast<LPARAM>(hwnd));
    if (IsWindow(hwnd)) SendMessage(parent, message, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(u.pos)), reinterpret_cast<LPARAM>(hwnd));
  }
}

LRESULT BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam);

void Unlink(UpDown& u) {
  if (u.buddy && u.buddyProc && IsWindow(u.buddy)) {
    if (reinterpret_cast<WNDPROC>(GetWindowLong(u.buddy, GWL_WNDPROC)) == BuddyProc)
      SetWindowLong(u.buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(u.buddyProc));
  }
  if (u.buddy) BuddyLinks().Erase(u.buddy);
  u.buddyProc = nullptr;
}

// Places the control against the buddy's side, narrowing the buddy by the
// control's width when the buddy is wide enough. A control made without a
// width (CW_USEDEFAULT) takes the default width of a scroll arrow, so a
// program can later move it by "its own width".
void Attach(HWND hwnd, const UpDown& u) {
  DWORD style = StyleOf(hwnd);
  if (!u.buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  HWND parent = GetParent(hwnd);
  RECT b{};
  GetWindowRect(u.buddy, &b);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&b), 2);
  RECT self{};
  GetWindowRect(hwnd, &self);
  int width = self.right - self.left;
  if (width <= 0) width = look::ScrollBarWidth();
  int height = b.bottom - b.top;
  int buddyWidth = b.right - b.left;
  if (buddyWidth <= width) {
    // Too narrow (or not placed yet): stand beside it, leave it as it is.
    MoveWindow(hwnd, (style & UDS_ALIGNRIGHT) ? b.right : b.left - width, b.top, width, height, TRUE);
    return;
  }
  if (style & UDS_ALIGNRIGHT) {
    MoveWindow(u.buddy, b.left, b.top, buddyWidth - width, height, TRUE);
    MoveWindow(hwnd, b.right - width, b.top, width, height, TRUE);
  } else {
    MoveWindow(u.buddy, b.left + width, b.top, buddyWidth - width, height, TRUE);
    MoveWindow(hwnd, b.left, b.top, width, height, TRUE);
  }
}

void SetBuddy(HWND hwnd, UpDown& u, HWND buddy) {
  Unlink(u);
  u.buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
  if (!u.buddy) return;
  if (StyleOf(hwnd) & UDS_ARROWKEYS) {
    auto link = BuddyLinks().Create(u.buddy);
    link->upDown = hwnd;
    link->previous = reinterpret_cast<WNDPROC>(GetWindowLong(u.buddy, GWL_WNDPROC));
    u.buddyProc = link->previous;
    SetWindowLong(u.buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc));
  }
  Attach(hwnd, u);
}

LRESULT BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<BuddyLink> link = BuddyLinks().Find(buddy);
  if (!link) return DefWindowProc(buddy, message, wParam, lParam);
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
    std::shared_ptr<UpDown> u = UpDowns::Find(link->upDown);
    if (u && IsWindowEnabled(link->upDown)) {
      Step(link->upDown, *u, wParam == VK_UP);
      return 0;
    }
  }
  if (message == WM_GETDLGCODE) {
    return CallWindowProc(link->previous, buddy, message, wParam, lParam) | DLGC_WANTARROWS;
  }
  return CallWindowProc(link->previous, buddy, message, wParam, lParam);
}

void UpDownControl::Paint(HWND hwnd, const UpDown& u) {
  PaintScope paint(hwnd, nullptr);
  HDC dc = paint.dc();
  if (!dc) return;
  Rect up, down;
  ArrowRects(hwnd, &up, &down);
  bool disabled = !IsWindowEnabled(hwnd);
  bool horizontal = Horizontal(hwnd);
  look::DrawArrowButton(dc, up, horizontal ? look::Arrow::Right : look::Arrow::Up,
                        u.pressed == Part::Up && u.overPressed, disabled);
  look::DrawArrowButton(dc, down, horizontal ? look::Arrow::Left : look::Arrow::Down,
                        u.pressed == Part::Down && u.overPressed, disabled);
}

Part PartAt(HWND hwnd, gdi::Point p) {
  Rect up, down;
  ArrowRects(hwnd, &up, &down);
  if (up.Contains(p)) return Part::Up;
  if (down.Contains(p)) return Part::Down;
  return Part::None;
}

void StopTracking(HWND hwnd, UpDown& u) {
  if (u.pressed == Part::None) return;
  u.pressed = Part::None;
  u.overPressed = false;
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
}

void UpDownControl::Created(HWND hwnd, UpDown& u, const CREATESTRUCT*) {
  if (StyleOf(hwnd) & UDS_AUTOBUDDY) {
    HWND previous = PreviousCreatedSibling(hwnd);
    if (previous) SetBuddy(hwnd, u, previous);
  }
}

void UpDownControl::Destroying(HWND hwnd, UpDown& u) {
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  Unlink(u);
}

LRESULT UpDownControl::Message(HWND hwnd, UpDown& u, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      Part part = PartAt(hwnd, gdi::Point(PointFromLParam(lParam)));
      if (part == Part::None) return 0;
      if (u.buddy && IsWindow(u.buddy) && GetFocus() != u.buddy) SetFocus(u.buddy);
      u.pressed = part;
      u.overPressed = true;
      SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      Step(hwnd, u, part == Part::Up);
      if (IsWindow(hwnd) && u.pressed != Part::None) SetTimer(hwnd, kRepeatTimer, kFirstDelayMs, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (u.pressed != Part::None) {
        bool over = PartAt(hwnd, gdi::Point(PointFromLParam(lParam))) == u.pressed;
        if (over != u.overPressed) {
          u.overPressed = over;
          InvalidateRect(hwnd, nullptr, FALSE);
        }
      }
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer && u.pressed != Part::None) {
        SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
        if (u.overPressed) Step(hwnd, u, u.pressed == Part::Up);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      StopTracking(hwnd, u);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) {
        u.pressed = Part::None;
        KillTimer(hwnd, kRepeatTimer);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_ENABLE:
      if (!wParam) StopTracking(hwnd, u);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case UDM_SETRANGE:
      u.upper = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
      u.lower = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<WORD>(u.upper), static_cast<WORD>(u.lower));
    case UDM_SETRANGE32:
      u.lower = static_cast<int>(static_cast<INT_PTR>(wParam));
      u.upper = static_cast<int>(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (auto* lo = reinterpret_cast<int*>(wParam)) *lo = u.lower;
      if (auto* hi = reinterpret_cast<int*>(lParam)) *hi = u.upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = u.pos;
      int pos = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)))
                                      : static_cast<int>(lParam);
      u.pos = ClampToRange(u, pos);
      WriteBuddy(hwnd, u);
      return message == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(old)) : old;
    }
    case UDM_GETPOS: {
      bool ok = ReadBuddy(hwnd, u);
      return MAKELONG(static_cast<WORD>(u.pos), ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
      bool ok = ReadBuddy(hwnd, u);
      if (auto* error = reinterpret_cast<BOOL*>(lParam)) *error = ok ? FALSE : TRUE;
      return u.pos;
    }
    case UDM_SETBUDDY: {
      HWND old = u.buddy;
      SetBuddy(hwnd, u, reinterpret_cast<HWND>(wParam));
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(u.buddy);
    case UDM_SETBASE: {
      int old = u.base;
      if (wParam != 10 && wParam != 16) return 0;
      u.base = static_cast<int>(wParam);
      return old;
    }
    case UDM_GETBASE:
      return u.base;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC UpDownWindowProc() { return ControlSkeleton<UpDownControl>::WindowProc; }

}  // namespace controls
