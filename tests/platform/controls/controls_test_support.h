// A device of 240 x 320 pixels at 96 dpi on a virtual clock, with the
// control classes registered, a parent window that records what its
// controls report, and a front end that feeds scripted input to modal loops.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/api/commctrl.h"
#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/api/user.h"
#include "platform/core/core.h"
#include "platform/core/frontend.h"
#include "tests/support/window_device.h"

namespace controls_test {

// One report from a control to the test parent.
struct Report {
  UINT message = 0;   // WM_COMMAND, WM_NOTIFY, WM_VSCROLL
  int id = 0;
  UINT code = 0;      // notification code (command code or NMHDR code); scroll code for WM_VSCROLL
  HWND from = nullptr;
  // Extra data of some notifications.
  SYSTEMTIME selStart{};   // MCN_SELECT / MCN_SELCHANGE
  int pos = 0;             // UDN_DELTAPOS position / WM_VSCROLL high word
  int delta = 0;           // UDN_DELTAPOS step
};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible top-level window covering the work area that records reports.
  HWND Parent() const { return parent_; }
  HWND CreateControl(const char16_t* className, const char16_t* text, DWORD style, int x, int y, int cx, int cy,
                     int id, HWND parent = nullptr);

  // Input, in screen pixels; Tap = down and up at one point. These run the
  // device until idle afterwards.
  void Tap(int x, int y);
  void Down(int x, int y);
  void Move(int x, int y);
  void Up(int x, int y);
  void Key(UINT vk);   // down and up
  void Type(const std::u16string& text);
  // Centre of a window in screen pixels.
  POINT CentreOf(HWND hwnd) const;
  void TapWindow(HWND hwnd);

  // Scripted steps for modal loops.
  void ScriptTap(int x, int y);
  void ScriptKey(UINT vk);
  void ScriptWaitIdle();   // lets the device become idle (paint) between inputs

  const std::string& DeviceFolder() const { return device_.Folder(); }
  std::vector<Report> Reports(UINT message, UINT code) const;
  std::vector<Report> reports;
  // Scripted steps; with none left, a timer due within 5 s still runs.
  test_support::WindowDevice device_;
  test_support::ScriptedFrontEnd& frontEnd = device_.frontEnd;

 private:
  HWND parent_ = nullptr;
};

std::u16string TextOf(HWND hwnd);
COLORREF ScreenPixel(int x, int y);

}  // namespace controls_test
