/*
 * Implements the fixture that starts a fresh virtual device for each test and the recording window
 * class its tests use. RecorderProc logs what a window hears and paints it in the colour kept in
 * g_colors; tests then read the log or the screen's pixels. The log and the colours are globals
 * shared by all recording windows, so SetUp and TearDown both empty them.
 */
#include "core_test_support.h"

#include <map>

#include "platform/api/kernel.h"
#include "platform/shell/device_reset.h"

namespace core_test {
namespace {

constexpr const char16_t* kRecorderClass = u"CoreTestRecorder";
std::map<HWND, COLORREF> g_colors;

LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HeardLog().push_back({hwnd, message, wParam, lParam});
  if (message == WM_PAINT) {
    // Looked up with find, because operator[] would add a black entry for a window that has no
    // colour.
    auto it = g_colors.find(hwnd);
    if (it != g_colors.end()) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(it->second);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  // An uncoloured window's WM_PAINT comes here too, so that DefWindowProc validates it; left
  // invalid, it would be asked to paint again and again.
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

std::vector<Heard>& HeardLog() {
  static std::vector<Heard> log;
  return log;
}

void CoreTest::SetUp() {
  device::Settings settings = test_support::VirtualClockSettings();
  settings.screenWidth = 240;
  settings.screenHeight = 320;
  settings.dpiX = settings.dpiY = 96;
  settings.clockStart = test_support::Time(2009, 3, 17, 10, 0, 0, 2);
  ASSERT_TRUE(device_.Start("core", settings));
  root_ = device_.Folder();
  HeardLog().clear();
  g_colors.clear();
  WNDCLASS wc;
  wc.lpfnWndProc = RecorderProc;
  wc.lpszClassName = kRecorderClass;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  WNDCLASS existing;
  // The class may still be registered from an earlier test in the same process, and registering a
  // name twice fails.
  if (!GetClassInfo(nullptr, kRecorderClass, &existing)) {
    ASSERT_NE(RegisterClass(&wc), 0);
  }
}

void CoreTest::TearDown() {
  // Stopped first, so that messages heard during shutdown are cleared as well.
  device_.Stop();
  HeardLog().clear();
  g_colors.clear();
}

HWND CoreTest::Make(DWORD style, int x, int y, int cx, int cy, HWND parent, int id, DWORD exStyle) {
  // CreateWindowEx takes a child's id through its menu parameter, hence the cast.
  return CreateWindowEx(exStyle, kRecorderClass, u"", style, x, y, cx, cy, parent,
                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

void CoreTest::SetColor(HWND hwnd, COLORREF color) {
  g_colors[hwnd] = color;
  // Only marks the client area; the colour shows once the message loop has run.
  InvalidateRect(hwnd, nullptr, TRUE);
}

COLORREF CoreTest::Pixel(int x, int y) const { return core::ScreenFramebuffer().ColorAt(x, y); }

std::vector<UINT> CoreTest::MessagesOf(HWND hwnd) const {
  std::vector<UINT> out;
  for (const Heard& h : HeardLog()) {
    if (h.hwnd == hwnd) out.push_back(h.message);
  }
  return out;
}

int CoreTest::Count(HWND hwnd, UINT message) const {
  int n = 0;
  for (const Heard& h : HeardLog()) {
    if (h.hwnd == hwnd && h.message == message) ++n;
  }
  return n;
}

void CoreTest::Tap(int x, int y) {
  core::InjectStylus(core::StylusAction::Down, x, y);
  core::InjectStylus(core::StylusAction::Up, x, y);
}

}  // namespace core_test
