// The headless front end inside a running device: one step per idle point,
// timers firing in order while a wait moves the clock, the clock line, and a
// failing line that stops the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "device_session.h"
#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/api/user.h"
#include "platform/core/core.h"

namespace device::test {
namespace {

struct Seen {
  UINT message;
  WPARAM wParam;
  int x, y;            // stylus messages: client point
  std::int64_t ms;     // device time since the session started
  bool nested;         // taken by the nested loop a stylus down runs
  bool operator==(const Seen&) const = default;
};

// What the recording window saw. One window per test, so a file-level record suffices.
std::vector<Seen> g_seen;
DeviceSession* g_session = nullptr;
bool g_inNestedLoop = false;

void Record(UINT message, WPARAM wParam, LPARAM lParam) {
  bool stylus = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
  g_seen.push_back({message, wParam, stylus ? GET_X_LPARAM(lParam) : 0, stylus ? GET_Y_LPARAM(lParam) : 0, 0,
                    g_inNestedLoop});
}

LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      Record(message, wParam, lParam);
      // Like a popup menu or a button's press: a loop of its own until the
      // stylus lifts. The up must reach this loop.
      g_inNestedLoop = true;
      MSG msg;
      while (GetMessage(&msg, nullptr, 0, 0)) {
        bool up = msg.message == WM_LBUTTONUP;
        DispatchMessage(&msg);
        if (up) break;
      }
      g_inNestedLoop = false;
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
      Record(message, wParam, lParam);
      return 0;
    case WM_CHAR:
      if (wParam >= 0x20) Record(message, wParam, lParam);
      return 0;
    case WM_TIMER:
      Record(message, wParam, lParam);
      g_seen.back().ms = g_session->DeviceMsSinceStart();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

class HeadlessFrontEndTest : public DeviceSession {
 protected:
  void SetUp() override {
    DeviceSession::SetUp();
    g_seen.clear();
    g_session = this;
    RegisterTestClass(u"Recorder", RecorderProc);
    m_window = CreateWindowEx(0, u"Recorder", u"Recorder", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(m_window, nullptr);
    SetFocus(m_window);
  }
  void TearDown() override {
    g_session = nullptr;
    DeviceSession::TearDown();
  }
  HWND m_window = nullptr;
};

TEST_F(HeadlessFrontEndTest, InputArrivesInScriptOrder) {
  ASSERT_EQ(RunScript("tap 30 60\nkey action\ntype h\xC3\xA9\n"), "");
  const std::vector<Seen> expected = {
      {WM_LBUTTONDOWN, MK_LBUTTON, 30, 34, 0, false},
      {WM_LBUTTONUP, 0, 30, 34, 0, true},   // the down's own loop took the up
      {WM_KEYDOWN, VK_RETURN, 0, 0, 0, false},
      {WM_KEYUP, VK_RETURN, 0, 0, 0, false},
      {WM_CHAR, u'h', 0, 0, 0, false},
      {WM_CHAR, u'\u00E9', 0, 0, 0, false},
  };
  EXPECT_EQ(g_seen, expected);
}

TEST_F(HeadlessFrontEndTest, WaitFiresEveryTimerAtItsOwnTime) {
  SetTimer(m_window, 1, 300, nullptr);
  SetTimer(m_window, 2, 1000, nullptr);
  ASSERT_EQ(RunScript("wait 2000\n"), "");
  std::vector<std::pair<WPARAM, std::int64_t>> fired;
  for (const Seen& s : g_seen) fired.push_back({s.wParam, s.ms});
  const std::vector<std::pair<WPARAM, std::int64_t>> expected = {
      {1, 300}, {1, 600}, {1, 900}, {2, 1000}, {1, 1200}, {1, 1500}, {1, 1800}, {2, 2000},
  };
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(DeviceMsSinceStart(), 2000);
}

TEST_F(HeadlessFrontEndTest, ClockLineSetsTheDeviceClock) {
  ASSERT_EQ(RunScript("clock 2031-12-31 23:59:30\nwait 45000\n"), "");
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2032);
  EXPECT_EQ(now.wMonth, 1);
  EXPECT_EQ(now.wDay, 1);
  EXPECT_EQ(now.wHour, 0);
  EXPECT_EQ(now.wMinute, 0);
  EXPECT_EQ(now.wSecond, 15);
}

TEST_F(HeadlessFrontEndTest, FailingLineStopsTheRun) {
  std::string failure = RunScript("tap 1 40\nscreenshot /nonexistent-folder/shot.png\ntap 2 40\n");
  EXPECT_EQ(failure.rfind("test.txt:2: ", 0), 0u) << failure;
  EXPECT_EQ(std::count_if(g_seen.begin(), g_seen.end(), [](const Seen& s) { return s.message == WM_LBUTTONDOWN; }), 1);
}

TEST_F(HeadlessFrontEndTest, RunLineAsksTheDeviceToStartAProgram) {
  std::vector<std::u16string> started;
  ScriptServices services;
  services.startProgram = [&](const std::u16string& path, std::string& error) {
    started.push_back(path);
    if (path == u"\\Missing.exe") {
      error = "no program at \\Missing.exe";
      return false;
    }
    return true;
  };
  std::string failure = RunScript("run \\Windows\\Demo.exe\nrun \\Missing.exe\nrun \\Never.exe\n", services);
  EXPECT_EQ(failure, "test.txt:2: no program at \\Missing.exe");
  EXPECT_EQ(started, (std::vector<std::u16string>{u"\\Windows\\Demo.exe", u"\\Missing.exe"}));
}

TEST_F(HeadlessFrontEndTest, IdleHookWorkComesBeforeTheNextLine) {
  int calls = 0;
  ScriptServices services;
  // The hook makes work twice (as the task bar does when its text changed);
  // the line waits until the hook is content.
  services.onIdle = [&] {
    ++calls;
    if (calls <= 2) {
      EXPECT_TRUE(g_seen.empty());
      InvalidateRect(m_window, nullptr, TRUE);
      return true;
    }
    return false;
  };
  ASSERT_EQ(RunScript("key tab\n", services), "");
  EXPECT_GE(calls, 3);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].wParam, VK_TAB);
}

}  // namespace
}  // namespace device::test
