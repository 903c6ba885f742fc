// "Probe.exe": a small program the device's end-to-end tests drive.
//
// - Its window fills the work area, white, and says what it saw in its title,
//   "Probe t=TICKS k=TYPED": a one-second timer counts TICKS, characters
//   (WM_CHAR) are appended to TYPED, and Backspace removes the last one.
// - A tap in the upper half moves a 10x10 red marker to the tap point.
// - A tap in the lower left quarter makes it post itself a message for ever
//   (the device never becomes idle again: the watchdog's case).
// - A tap in the lower right quarter aborts the process (the crash report's case).
// - Escape ends the program.
#include <cstdlib>
#include <string>

#include "platform/api/gdi.h"
#include "platform/api/module.h"
#include "platform/api/user.h"
#include "tests/support/program_window.h"

namespace {

constexpr UINT kAgain = WM_APP + 1;
constexpr UINT_PTR kTickTimer = 7;
constexpr int kMarkerSize = 10;

struct ProbeState {
  int ticks = 0;
  std::u16string typed;
  POINT marker{-100, -100};
};
ProbeState g_probe;

void UpdateTitle(HWND hwnd) {
  std::string ascii = "Probe t=" + std::to_string(g_probe.ticks) + " k=";
  std::u16string title(ascii.begin(), ascii.end());
  title += g_probe.typed;
  SetWindowText(hwnd, title.c_str());
}

RECT MarkerRect() {
  return {g_probe.marker.x, g_probe.marker.y, g_probe.marker.x + kMarkerSize, g_probe.marker.y + kMarkerSize};
}

LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetTimer(hwnd, kTickTimer, 1000, nullptr);
      return 0;
    case WM_TIMER:
      ++g_probe.ticks;
      UpdateTitle(hwnd);
      return 0;
    case WM_CHAR:
      if (wParam == VK_BACK) {
        if (!g_probe.typed.empty()) g_probe.typed.pop_back();
      } else if (wParam >= 0x20) {
        g_probe.typed.push_back(static_cast<char16_t>(wParam));
      }
      UpdateTitle(hwnd);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(hwnd);
      return 0;
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(hwnd, &client);
      const int x = GET_X_LPARAM(lParam);
      const int y = GET_Y_LPARAM(lParam);
      if (y < client.bottom / 2) {
        RECT old = MarkerRect();
        InvalidateRect(hwnd, &old, TRUE);
        g_probe.marker = {x, y};
        RECT now = MarkerRect();
        InvalidateRect(hwnd, &now, TRUE);
      } else if (x < client.right / 2) {
        PostMessage(hwnd, kAgain, 0, 0);
      } else {
        std::abort();
      }
      return 0;
    }
    case kAgain:
      PostMessage(hwnd, kAgain, 0, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT marker = MarkerRect();
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(dc, &marker, red);
      DeleteObject(red);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      KillTimer(hwnd, kTickTimer);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

int ProbeMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  g_probe = ProbeState{};
  HWND hwnd = test_support::CreateProgramWindow(instance, ProbeProc, u"Probe", u"Probe t=0 k=");
  if (hwnd == nullptr) return 1;
  SetFocus(hwnd);
  return test_support::RunMessageLoop();
}

}  // namespace

extern "C" const ModuleDescriptor* PocketPCModule() {
  static const ModuleDescriptor descriptor{nullptr, nullptr, ProbeMain, {}};
  return &descriptor;
}
