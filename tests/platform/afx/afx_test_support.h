// A 240 x 320 device at 96 dpi on a virtual clock, with the control classes
// registered, the test resource module "AfxTest.dll" loaded and made the
// class library's resource handle, and a front end that feeds scripted input
// to modal loops (and shuts the device down when the script runs out, so a
// loop waiting for more cannot hang a test).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "platform/api/commctrl.h"
#include "platform/api/kernel.h"
#include "platform/api/user.h"
#include "platform/core/core.h"
#include "platform/core/frontend.h"
#include "tests/support/window_device.h"

namespace afx_test {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void ScriptKey(UINT vk) { device_.ScriptKey(vk); }
  void ScriptTap(int x, int y) { device_.ScriptTap(x, y); }
  void ScriptStep(std::function<void()> step) { device_.ScriptStep(std::move(step)); }
  void Tap(int x, int y);

  HMODULE module_ = nullptr;
  test_support::WindowDevice device_;
  test_support::ScriptedFrontEnd& frontEnd = device_.frontEnd;
};

std::u16string WindowText(HWND hwnd);

}  // namespace afx_test
