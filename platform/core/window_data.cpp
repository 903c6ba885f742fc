// Window longs, window text, window procedures and the default procedure.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/core/window_system.h"

namespace core {

// A handle that no longer exists gives 0 without setting the last error; SendMessage is the
// variant that reports it.
LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* w = Find(hwnd);
  return w == nullptr ? 0 : CallProc(*w, hwnd, message, wParam, lParam);
}

// The procedure may destroy the window it is called for, so w must not be touched once the call
// has been made.
LRESULT CallProc(const Window& w, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (w.proc == nullptr) return 0;
  WNDPROC proc = w.proc;
  WindowSystem& ws = State();
  // Counts how many window procedures are running inside one another. CallWindowProc keeps the
  // same counter, and each increment needs its decrement after the call.
  ++ws.callDepth;
  LRESULT result = proc(hwnd, message, wParam, lParam);
  --ws.callDepth;
  return result;
}

}  // namespace core

using namespace core;

namespace {

constexpr DWORD kErrorInvalidIndex = 1413;   // ERROR_INVALID_INDEX

// A slot takes four bytes of cbWndExtra. With cbWndExtra = 8, indexes 0 to 4 pass, while 5 fails
// because 5 + 4 is 9.
bool ExtraSlotValid(const Window& w, int index) {
  return index >= 0 && index + 4 <= w.windowClass->info.cbWndExtra;
}

}  // namespace

// The GWL_ indexes are dealt with first; whatever remains is taken as an offset into the window's
// extra bytes. 0 can be a stored value as well as a failure, and only a failure sets the last
// error.
LONG_PTR GetWindowLong(HWND hwnd, int index) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    // A top-level window's stored parent is the desktop, so its owner is reported instead.
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWL_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    default: break;
  }
  if (!ExtraSlotValid(*w, index)) {
    SetLastError(kErrorInvalidIndex);
    return 0;
  }
  // Slots are entries keyed by offset and exist only once written. One that was never set reads as
  // 0, and the lookup does not create it.
  auto it = w->extraBytes.find(index);
  return it == w->extraBytes.end() ? 0 : it->second;
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWL_WNDPROC:
      // CallProc answers 0 for a window without a procedure, so accepting null here would silence
      // the window, WM_DESTROY included.
      if (value == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      // The old procedure is returned so that a subclassing caller can pass messages on to it
      // through CallWindowProc.
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_ID: old = w->id; w->id = value; return old;
    case GWL_USERDATA: old = w->userData; w->userData = value; return old;
    case GWL_STYLE:
      // As on the platform, the bits change without showing, hiding or redrawing.
      old = static_cast<LONG_PTR>(w->style);
      w->style = static_cast<DWORD>(value);
      return old;
    case GWL_EXSTYLE:
      old = static_cast<LONG_PTR>(w->exStyle);
      w->exStyle = static_cast<DWORD>(value);
      return old;
    case GWL_HINSTANCE:
    case GWL_HWNDPARENT:
      SetLastError(kErrorInvalidIndex);
      return 0;
    default: break;
  }
  if (!ExtraSlotValid(*w, index)) {
    SetLastError(kErrorInvalidIndex);
    return 0;
  }
  // Indexing creates the slot with value 0 on its first write, so the first call returns 0 as the
  // old value.
  LONG_PTR& slot = w->extraBytes[index];
  old = slot;
  slot = value;
  return old;
}

// Runs the given procedure rather than the window's current one, which is what lets a subclass
// reach the procedure it replaced. The handle is passed on without being looked up.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (proc == nullptr) return 0;
  WindowSystem& ws = State();
  ++ws.callDepth;
  LRESULT result = proc(hwnd, message, wParam, lParam);
  --ws.callDepth;
  return result;
}

// Calls the procedure directly and returns its result; nothing goes through the message queue. The
// handler may have destroyed the window by the time this returns.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* w = Find(hwnd);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return CallProc(*w, hwnd, message, wParam, lParam);
}

BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
  if (FindOrFail(hwnd) == nullptr) return FALSE;
  // The text travels as a message, so a window procedure can store it its own way or refuse it.
  // DefWindowProc is what puts it in w->text.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : u"")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPWSTR out, int maxCount) {
  if (FindOrFail(hwnd) == nullptr || out == nullptr || maxCount <= 0) return 0;
  // Terminated beforehand, so that a procedure which ignores WM_GETTEXT still leaves the caller an
  // empty string.
  out[0] = 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLength(HWND hwnd) {
  if (FindOrFail(hwnd) == nullptr) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (message) {
    case WM_SETTEXT: {
      auto text = reinterpret_cast<LPCWSTR>(lParam);
      w->text = text != nullptr ? std::u16string(text) : std::u16string();
      return TRUE;
    }
    case WM_GETTEXT: {
      auto out = reinterpret_cast<LPWSTR>(lParam);
      int capacity = static_cast<int>(wParam);
      if (out == nullptr || capacity <= 0) return 0;
      // The capacity includes the terminator: a text of 10 characters with capacity 5 copies 4 and
      // returns 4.
      int n = std::min<int>(static_cast<int>(w->text.size()), capacity - 1);
      std::copy(w->text.begin(), w->text.begin() + n, out);
      out[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    // An empty paint cycle. On the platform it is BeginPaint that validates the window; without it
    // WM_PAINT would keep coming back.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->windowClass->info.hbrBackground;
      // 0 says that nothing was erased, as opposed to the 1 returned after filling.
      if (brush == nullptr) return 0;
      RECT client = ClientRectLocal(*w).ToRECT();
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_CANCELMODE:
      if (State().capture == hwnd) ReleaseCapture();
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (pos == nullptr) return 0;
      // WM_SIZE and WM_MOVE are derived here from the flags SetWindowPos filled in. A procedure
      // that handles WM_WINDOWPOSCHANGED without passing it on does not get them after a move.
      if ((pos->flags & SWP_NOSIZE) == 0) {
        gdi::Rect client = ClientRectLocal(*w);
        CallProc(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
      }
      // The WM_SIZE handler may have destroyed the window, so w is looked up again before its
      // rectangle is read.
      if ((pos->flags & SWP_NOMOVE) == 0 && (w = Find(hwnd)) != nullptr) {
        CallProc(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->rect.left), static_cast<WORD>(w->rect.top)));
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      // The low four bits are masked off before the comparison, so 0xF062 still counts as SC_CLOSE
      // (0xF060). WM_CLOSE is sent rather than the window destroyed, which lets the window's own
      // handler decline.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_GETDLGCODE: return 0;
    case WM_SETCURSOR: return FALSE;
    default: return 0;
  }
}
