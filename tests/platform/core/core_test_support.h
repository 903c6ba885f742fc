// A device for window-system tests: a fresh device folder, a 240 x 320 screen
// at 96 dpi, a virtual clock, and a front end whose waits run scripted steps.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/api/windows.h"
#include "platform/core/core.h"
#include "platform/core/frontend.h"
#include "tests/support/window_device.h"

namespace core_test {

// What a recording window heard, in order.
struct Heard {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A window of the recording class: every message is logged in heard, then
  // handed to DefWindowProc; WM_PAINT fills the client with the window's
  // colour (set through SetColor) unless the colour is unset.
  HWND Make(DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr, int id = 0, DWORD exStyle = 0);
  void SetColor(HWND hwnd, COLORREF color);
  COLORREF Pixel(int x, int y) const;
  std::vector<UINT> MessagesOf(HWND hwnd) const;
  int Count(HWND hwnd, UINT message) const;
  void Tap(int x, int y);

  // Each wait of a message loop runs the next scripted step; with no step
  // left the device shuts down, so a test can never hang in a loop.
  test_support::WindowDevice device_;
  test_support::ScriptedFrontEnd& frontEnd = device_.frontEnd;
  std::string root_;
};

// The shared log of the recording windows (a test reads it through CoreTest).
std::vector<Heard>& HeardLog();

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace core_test
