// A 240 x 320 device at 96 dpi on a virtual clock in a folder of its own,
// for the shell's Today screen and program launch. A front end that shuts
// the device down when it runs idle keeps a loop from waiting for ever.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/api/windows.h"
#include "platform/core/core.h"
#include "tests/support/window_device.h"

class ShellDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    device::Settings settings = test_support::VirtualClockSettings();
    settings.clockStart = test_support::Time(2026, 12, 16, 9, 30, 0, 3);
    ASSERT_TRUE(device_.Start("shell-today", settings));   // no scripted steps: a wait shuts down
  }
  void TearDown() override { device_.Stop(); }
  std::filesystem::path HostPath(const std::string& relative) const { return device_.HostPath(relative); }

 private:
  test_support::WindowDevice device_;
};
