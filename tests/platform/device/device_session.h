// A fixture for tests that run the device in this process: a temporary
// device folder, a 240x320 screen at 96 dpi, a virtual clock starting at
// 2024-03-01 10:00:00, fresh kernel and window-system state, and a helper
// that runs a script through the headless front end until it ends.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/api/user.h"
#include "platform/device/headless_front_end.h"
#include "tests/support/window_device.h"

namespace device::test {

class DeviceSession : public ::testing::Test {
 public:
  // Milliseconds of device time since SetUp.
  std::int64_t DeviceMsSinceStart() const;

 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers a window class of the test; classes without a module outlive
  // a session, so a later test finds it already there.
  static void RegisterTestClass(LPCWSTR name, WNDPROC proc);

  // Runs the script's lines in the device's top-level loop until the last
  // one ran (or one failed). Returns the failure text, empty when none.
  std::string RunScript(const std::string& script, ScriptServices services = {});

  test_support::WindowDevice m_device;
  std::string m_folder;
  std::uint64_t m_startMs = 0;
};

}  // namespace device::test
