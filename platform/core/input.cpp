// Input routing, activation, focus, capture and key state.
//
// Stylus input goes to the captured window, or else to the deepest visible
// window under the point (children before parents, upper siblings first). A
// window that is disabled, or lies inside a disabled window, gets nothing:
// the input is dropped, which is how a modal dialog keeps its owner quiet.
// The windows a disabled owner owns are as quiet as the owner (a dialog's
// menu bar under a message box), except the modal window that disabled it
// and the windows that one owns.
// A press on a window of another top-level window than the active one
// activates that top-level window first. Keys go to the focus window, or to
// the active window when nothing has the focus. A disabled window is never
// made active and never takes the focus, whichever call asks for it: the
// window a modal dialog or message box disabled stays out of reach of the
// keys until its owner is enabled again.
#include <algorithm>
#include <cstdlib>

#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/core/window_system.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"

namespace core {
namespace {

constexpr DWORD kDoubleClickMs = 500;

bool EnabledChain(HWND hwnd) {
  for (Window* w = Find(hwnd); w != nullptr; w = Find(w->parent)) {
    if (w->style & WS_DISABLED) return false;
  }
  return true;
}

WPARAM ModifierFlags() {
  WindowSystem& ws = State();
  WPARAM flags = 0;
  if (ws.keyDown[VK_SHIFT]) flags |= MK_SHIFT;
  if (ws.keyDown[VK_CONTROL]) flags |= MK_CONTROL;
  return flags;
}

// A dialog or message box runs its modal loop over this owner.
bool HasModalWindow(HWND owner) {
  Window* desktop = Find(State().desktop);
  if (desktop == nullptr) return false;
  for (HWND h : desktop->children) {
    Window* w = Find(h);
    if (w != nullptr && w->modalOverOwner && w->owner == owner) return true;
  }
  return false;
}

// Up the owner chain of a top-level window: an owner kept disabled by a
// dialog's or message box's modal loop lets input through only to that
// modal window (and what it owns). A program's own modal window over an
// owner it disabled by hand is not held back.
bool OwnersAllowInput(HWND top) {
  Window* w = Find(top);
  for (int depth = 0; w != nullptr && depth < 64; ++depth) {
    Window* owner = Find(w->owner);
    if (owner == nullptr) return true;
    if ((owner->style & WS_DISABLED) && !w->modalOverOwner && HasModalWindow(w->owner)) return false;
    w = owner;
  }
  return w == nullptr;
}

bool CanActivate(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && hwnd != State().desktop && (w->style & WS_VISIBLE) && (w->style & WS_DISABLED) == 0 &&
         (w->exStyle & WS_EX_NOACTIVATE) == 0 && !w->destroying && OwnersAllowInput(hwnd);
}

// True when no non-topmost... window that could matter lies above hwnd.
bool AtTopOfStack(HWND hwnd) {
  Window* desktop = Find(State().desktop);
  Window* w = Find(hwnd);
  for (HWND h : desktop->children) {
    if (h == hwnd) return true;
    Window* above = Find(h);
    if (above == nullptr) continue;
    if ((above->style & WS_VISIBLE) == 0) continue;
    if ((above->exStyle & WS_EX_TOPMOST) && (w->exStyle & WS_EX_TOPMOST) == 0) continue;
    return false;
  }
  return true;
}

bool MessageForStylus(const InputEvent& event, HWND target, MSG* out, bool remove) {
  WindowSystem& ws = State();
  Window* w = Find(target);
  if (w == nullptr) return false;
  UINT message = WM_MOUSEMOVE;
  WPARAM buttons = ws.keyDown[VK_LBUTTON] ? MK_LBUTTON : 0;
  if (event.action == StylusAction::Down) {
    message = WM_LBUTTONDOWN;
    buttons = MK_LBUTTON;
    if (w->windowClass->info.style & CS_DBLCLKS) {
      bool near = std::abs(event.x - ws.lastDownPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                  std::abs(event.y - ws.lastDownPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      if (!ws.lastDownWasDouble && ws.lastDownWindow == target && near &&
          event.time - ws.lastDownTime <= kDoubleClickMs) {
        message = WM_LBUTTONDBLCLK;
      }
    }
    if (remove) {
      ws.lastDownWasDouble = message == WM_LBUTTONDBLCLK;
      ws.lastDownTime = event.time;
      ws.lastDownPoint = POINT{event.x, event.y};
      ws.lastDownWindow = target;
    }
  } else if (event.action == StylusAction::Up) {
    message = WM_LBUTTONUP;
    buttons = 0;
  }
  gdi::Point origin = ClientOrigin(*w);
  int cx = event.x - origin.x;
  int cy = event.y - origin.y;
  out->hwnd = target;
  out->message = message;
  out->wParam = buttons | ModifierFlags();
  out->lParam = MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(cx)), static_cast<WORD>(static_cast<SHORT>(cy)));
  out->time = event.time;
  out->pt = POINT{event.x, event.y};
  return true;
}

}  // namespace

bool TakesInput(HWND hwnd) { return Find(hwnd) != nullptr && EnabledChain(hwnd) && OwnersAllowInput(TopLevelOf(hwnd)); }

void SetModalOverOwner(HWND hwnd, bool modal) {
  if (Window* w = Find(hwnd)) w->modalOverOwner = modal;
}

bool RouteInput(const InputEvent& event, MSG* out, bool remove) {
  WindowSystem& ws = State();
  *out = MSG{};
  if (event.kind == InputEvent::Kind::Stylus) {
    ws.stylus = POINT{event.x, event.y};
    if (remove) ws.keyDown[VK_LBUTTON] = event.action != StylusAction::Up;
    HWND target = Find(ws.capture) != nullptr ? ws.capture : HitTest(POINT{event.x, event.y});
    if (ws.capture == nullptr || Find(ws.capture) == nullptr) {
      if (!TakesInput(target)) return false;
      if (event.action == StylusAction::Down && remove) {
        HWND top = TopLevelOf(target);
        if (top != nullptr && top != ws.active && CanActivate(top)) {
          ActivateTopLevel(top, WA_CLICKACTIVE);
          if (Find(target) == nullptr) return false;
        }
      }
    }
    return MessageForStylus(event, target, out, remove);
  }

  // A key the shell takes (a soft key pressing a menu bar) reaches no window:
  // returning false drops the event from the input queue.
  if (event.kind == InputEvent::Kind::Key && event.down && ws.hardwareKeys != nullptr &&
      ws.hardwareKeys(event.key & 0xFF)) {
    return false;
  }
  HWND target = Find(ws.focus) != nullptr ? ws.focus : (Find(ws.active) != nullptr ? ws.active : nullptr);
  if (target == nullptr || !TakesInput(target)) return false;
  out->hwnd = target;
  out->time = event.time;
  out->pt = ws.stylus;
  if (event.kind == InputEvent::Kind::Char) {
    out->message = WM_CHAR;
    out->wParam = event.ch;
    out->lParam = 1;
    return true;
  }
  UINT vk = event.key & 0xFF;
  bool wasDown = ws.keyDown[vk];
  bool alt = ws.keyDown[VK_MENU] || vk == VK_MENU;
  if (remove) {
    if (event.down && !wasDown && vk == VK_CAPITAL) ws.keyToggled[vk] = !ws.keyToggled[vk];
    ws.keyDown[vk] = event.down;
  }
  out->message = event.down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  out->wParam = vk;
  DWORD flags = 1;                    // repeat count
  if (alt) flags |= 1u << 29;         // context code: Alt is down
  if (wasDown) flags |= 1u << 30;     // previous key state
  if (!event.down) flags |= 1u << 31; // transition: released
  out->lParam = static_cast<LPARAM>(static_cast<LONG>(flags));
  return true;
}

void ActivateTopLevel(HWND top, WORD how) {
  WindowSystem& ws = State();
  HWND old = ws.active;
  if (old == top) return;
  if (Window* t = Find(top); t != nullptr && (t->style & WS_DISABLED)) return;
  if (top != nullptr && !AtTopOfStack(top)) {
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (ws.active == top) return;
  }
  ws.active = top;
  if (Window* o = Find(old); o != nullptr && ws.focus != nullptr && IsInSubtree(old, ws.focus)) {
    o->lastFocus = ws.focus;
  }
  if (Find(old) != nullptr) {
    CallProc(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
  }
  if (ws.active != top) return;
  if (top == nullptr) {
    if (ws.focus != nullptr) SetFocus(nullptr);
    return;
  }
  if (Find(top) == nullptr) return;
  CallProc(top, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(Find(old) ? old : nullptr));
  // The focus moves into the newly active window unless its handler put it
  // there: back to the window that had it when this one was last active.
  if (ws.active == top && Find(top) != nullptr && (ws.focus == nullptr || !IsInSubtree(top, ws.focus))) {
    HWND remembered = Find(top)->lastFocus;
    bool usable = Find(remembered) != nullptr && IsInSubtree(top, remembered) && VisibleChain(remembered) &&
                  IsWindowEnabled(remembered);
    SetFocus(usable ? remembered : top);
  }
}

void OnWindowGone(HWND gone, bool destroyed, HWND preferred) {
  WindowSystem& ws = State();
  if (destroyed && ws.active == gone) ws.active = nullptr;
  HWND next = nullptr;
  if (preferred != nullptr && preferred != gone && CanActivate(preferred)) {
    next = preferred;
  } else if (Window* desktop = Find(ws.desktop)) {
    for (HWND h : desktop->children) {
      if (h != gone && CanActivate(h)) {
        next = h;
        break;
      }
    }
  }
  if (Find(ws.focus) == nullptr) ws.focus = nullptr;
  if (next != nullptr) {
    ActivateTopLevel(next, WA_ACTIVE);
  } else {
    ActivateTopLevel(nullptr, WA_INACTIVE);
  }
}

void InjectStylus(StylusAction action, int x, int y) {
  InputEvent e;
  e.kind = InputEvent::Kind::Stylus;
  e.action = action;
  e.x = x;
  e.y = y;
  e.time = static_cast<DWORD>(kernel::DeviceMilliseconds());
  State().input.push_back(e);
}

void InjectKey(UINT virtualKey, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = virtualKey;
  e.down = down;
  e.time = static_cast<DWORD>(kernel::DeviceMilliseconds());
  State().input.push_back(e);
}

void SetHardwareKeyHandler(HardwareKeyHandler handler) { State().hardwareKeys = handler; }

void InjectChar(WCHAR ch) {
  InputEvent e;
  e.kind = InputEvent::Kind::Char;
  e.ch = ch;
  e.time = static_cast<DWORD>(kernel::DeviceMilliseconds());
  State().input.push_back(e);
}

}  // namespace core

using namespace core;

HWND GetActiveWindow() { return Find(State().active) != nullptr ? State().active : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  if (hwnd == nullptr) return old;
  HWND top = TopLevelOf(hwnd);
  if (top == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (!IsWindowEnabled(top)) return nullptr;
  ActivateTopLevel(top, WA_ACTIVE);
  return old;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND hwnd) {
  if (TopLevelOf(hwnd) == nullptr) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetFocus() { return Find(State().focus) != nullptr ? State().focus : nullptr; }

HWND SetFocus(HWND hwnd) {
  WindowSystem& ws = State();
  if (hwnd != nullptr && FindOrFail(hwnd) == nullptr) return nullptr;
  if (hwnd == ws.desktop) return nullptr;
  HWND previous = GetFocus();
  if (previous == hwnd) return previous;
  if (hwnd != nullptr && !TakesInput(hwnd)) return nullptr;
  if (hwnd != nullptr) {
    HWND top = TopLevelOf(hwnd);
    if (top != ws.active) {
      ActivateTopLevel(top, WA_ACTIVE);
      if (Find(hwnd) == nullptr) return nullptr;
      if (ws.focus == hwnd) return previous;
    }
  }
  HWND before = GetFocus();
  ws.focus = hwnd;
  if (before != nullptr) CallProc(before, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd != nullptr && ws.focus == hwnd && Find(hwnd) != nullptr) {
    CallProc(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(Find(before) != nullptr ? before : nullptr), 0);
  }
  return previous;
}

HWND GetCapture() { return Find(State().capture) != nullptr ? State().capture : nullptr; }

HWND SetCapture(HWND hwnd) {
  WindowSystem& ws = State();
  if (FindOrFail(hwnd) == nullptr) return nullptr;
  HWND previous = GetCapture();
  ws.capture = hwnd;
  if (previous != nullptr && previous != hwnd) {
    CallProc(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  }
  return previous;
}

BOOL ReleaseCapture() {
  WindowSystem& ws = State();
  HWND previous = GetCapture();
  ws.capture = nullptr;
  if (previous != nullptr) CallProc(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

SHORT GetKeyState(int virtualKey) {
  WindowSystem& ws = State();
  int vk = virtualKey & 0xFF;
  int value = (ws.keyDown[vk] ? 0x8000 : 0) | (ws.keyToggled[vk] ? 1 : 0);
  return static_cast<SHORT>(value);
}

SHORT GetAsyncKeyState(int virtualKey) {
  int vk = virtualKey & 0xFF;
  return static_cast<SHORT>(State().keyDown[vk] ? 0x8000 : 0);
}

namespace {

// The character a key makes on the device's US keyboard, 0 for none.
WCHAR CharacterOf(UINT vk, bool shift, bool control, bool caps) {
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return static_cast<WCHAR>(vk - 'A' + 1);
    bool upper = shift != caps;
    return static_cast<WCHAR>(upper ? vk : vk - 'A' + 'a');
  }
  if (vk >= '0' && vk <= '9') {
    static constexpr char16_t kShifted[] = u")!@#$%^&*(";
    return shift ? kShifted[vk - '0'] : static_cast<WCHAR>(vk);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<WCHAR>(u'0' + (vk - VK_NUMPAD0));
  struct Pair {
    UINT vk;
    WCHAR plain;
    WCHAR shifted;
  };
  static constexpr Pair kKeys[] = {
      {VK_SPACE, u' ', u' '},       {VK_BACK, 8, 8},           {VK_TAB, 9, 9},
      {VK_RETURN, 13, 13},          {VK_ESCAPE, 27, 27},       {VK_MULTIPLY, u'*', u'*'},
      {VK_ADD, u'+', u'+'},         {VK_SUBTRACT, u'-', u'-'}, {VK_DECIMAL, u'.', u'.'},
      {VK_DIVIDE, u'/', u'/'},      {VK_OEM_1, u';', u':'},    {VK_OEM_PLUS, u'=', u'+'},
      {VK_OEM_COMMA, u',', u'<'},   {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'},
      {VK_OEM_2, u'/', u'?'},       {VK_OEM_3, u'`', u'~'},    {VK_OEM_4, u'[', u'{'},
      {VK_OEM_5, u'\\', u'|'},      {VK_OEM_6, u']', u'}'},    {VK_OEM_7, u'\'', u'"'},
  };
  for (const Pair& p : kKeys) {
    if (p.vk == vk) return shift ? p.shifted : p.plain;
  }
  return 0;
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  WindowSystem& ws = State();
  WCHAR ch = CharacterOf(static_cast<UINT>(msg->wParam), ws.keyDown[VK_SHIFT], ws.keyDown[VK_CONTROL],
                         ws.keyToggled[VK_CAPITAL]);
  if (ch == 0) return FALSE;
  MSG m = *msg;
  m.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  m.wParam = ch;
  ws.posted.push_back(m);
  return TRUE;
}
