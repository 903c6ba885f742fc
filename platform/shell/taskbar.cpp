#include "platform/shell/taskbar.h"

#include <cstdio>
#include <optional>

#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/api/scoped_select.h"
#include "platform/api/user.h"
#include "platform/controls/look_shell.h"
#include "platform/core/core.h"
#include "platform/kernel/dpi_scaling.h"

namespace shell {

namespace {

constexpr UINT_PTR kMinuteTimer = 1;
constexpr int kMarginAt96Dpi = 4;
constexpr int kFontHeightAt96Dpi = 12;

// What the bar painted last, so an idle check repaints only on a change.
// Lives in the window's user data from WM_CREATE to WM_DESTROY.
struct TaskBarState {
  std::u16string title;
  std::u16string clock;
  HFONT font = nullptr;
};

// Null until WM_CREATE has stored the state and again once WM_DESTROY has cleared it, so callers
// check the result.
TaskBarState* StateOf(HWND hwnd) { return reinterpret_cast<TaskBarState*>(GetWindowLong(hwnd, GWL_USERDATA)); }

// The task bar's lengths are truncated, not rounded (dpi_scaling.h).
int Scaled(int lengthAt96Dpi) { return device::ScaleY(lengthAt96Dpi, device::Rounding::Down); }

// Device time until the next whole minute, so the clock turns with the minute.
UINT MillisecondsToNextMinute() {
  // The result runs from 1 (at 59.999 s) to 60000 (a minute just begun), never 0; at 12.250 s it
  // is 60000 - 12250 = 47750.
  SYSTEMTIME now;
  GetLocalTime(&now);
  return 60000u - (now.wSecond * 1000u + now.wMilliseconds);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  TaskBarState* state = StateOf(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  std::u16string title = TaskBarTitleNow();
  std::u16string clock = TaskBarClockNow();
  {
    std::optional<ScopedSelectObject> selectFont;
    if (state) selectFont.emplace(dc, state->font);
    controls::look::DrawTaskBar(dc, gdi::Rect(client), title, clock, Scaled(kMarginAt96Dpi));
  }
  EndPaint(hwnd, &ps);

  if (state) {
    state->title = std::move(title);
    state->clock = std::move(clock);
  }
}

LRESULT TaskBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* state = new TaskBarState;
      LOGFONT font = {};
      // A negative height asks for that character height; a positive one would include the
      // internal leading.
      font.lfHeight = -Scaled(kFontHeightAt96Dpi);
      font.lfWeight = FW_BOLD;
      const char16_t face[] = u"MS Shell Dlg";
      for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i) font.lfFaceName[i] = face[i];
      state->font = CreateFontIndirect(&font);
      SetWindowLong(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(state));
      SetTimer(hwnd, kMinuteTimer, MillisecondsToNextMinute(), nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kMinuteTimer) {
        InvalidateRect(hwnd, nullptr, FALSE);
        // Setting the same timer id again replaces the running timer. The wait is worked out anew
        // each time, so a late message does not push later ticks off the minute.
        SetTimer(hwnd, kMinuteTimer, MillisecondsToNextMinute(), nullptr);
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;   // the paint fills the whole bar
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_DESTROY: {
      KillTimer(hwnd, kMinuteTimer);
      TaskBarState* state = StateOf(hwnd);
      // Cleared before the delete, so a later message finds null and not a freed state.
      SetWindowLong(hwnd, GWL_USERDATA, 0);
      if (state) {
        if (state->font) DeleteObject(state->font);
        delete state;
      }
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND TaskBarWindow() { return FindWindow(kTaskBarClass, nullptr); }

std::u16string TaskBarTitleNow() {
  // An owned window without a title of its own (a program's date picker or
  // another pop-up) names the program it belongs to: its owner's title.
  // Owners are set when a window is made, so the chain ends.
  for (HWND window = GetActiveWindow(); window != nullptr && window != TaskBarWindow();
       window = GetWindow(window, GW_OWNER)) {
    WCHAR title[128] = {};
    const int length = GetWindowText(window, title, 128);
    if (length > 0) return std::u16string(title, static_cast<size_t>(length));
  }
  return {};
}

std::u16string TaskBarClockNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[8];
  // The remainders keep both numbers to two digits, so the text is exactly five characters, which
  // the return relies on.
  std::snprintf(text, sizeof text, "%02u:%02u", now.wHour % 100u, now.wMinute % 100u);
  return std::u16string(text, text + 5);
}

HWND CreateTaskBar() {
  if (HWND existing = TaskBarWindow()) return existing;
  WNDCLASS wc;
  // The class can outlive the window: after DestroyTaskBar a new bar may find it still registered.
  if (!GetClassInfo(nullptr, kTaskBarClass, &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = TaskBarProc;
    wc.lpszClassName = kTaskBarClass;
    if (!RegisterClass(&wc)) return nullptr;
  }
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = core::TaskBarHeight();
  HWND bar = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kTaskBarClass, u"", WS_POPUP, 0, 0, width, height,
                            nullptr, nullptr, nullptr, nullptr);
  if (bar == nullptr) return nullptr;
  // Showing the bar must not take activation from the window the user works in.
  ShowWindow(bar, SW_SHOWNA);
  RECT work;
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) {
    work = {0, 0, width, GetSystemMetrics(SM_CYSCREEN)};
  }
  // Just the top edge moves; the others stay as the system reported them, or at the screen's edges
  // when it gave no answer.
  work.top = height;
  SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0);
  return bar;
}

void DestroyTaskBar() {
  if (HWND bar = TaskBarWindow()) DestroyWindow(bar);
}

bool RefreshTaskBar() {
  HWND bar = TaskBarWindow();
  TaskBarState* state = bar ? StateOf(bar) : nullptr;
  if (state == nullptr) return false;
  if (state->title == TaskBarTitleNow() && state->clock == TaskBarClockNow()) return false;
  // Remember what is due now, so a paint that does not come at once (the bar
  // is hidden) does not make every idle check report work again.
  state->title = TaskBarTitleNow();
  state->clock = TaskBarClockNow();
  InvalidateRect(bar, nullptr, FALSE);
  return true;
}

}  // namespace shell
