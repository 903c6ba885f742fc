// A 240 x 320 device at 96 dpi on a virtual clock in a folder of its own,
// for the shell's Today screen and program launch. A front end that shuts
// the device down when it runs idle keeps a loop from waiting for ever.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/api/windows.h"
#include "platform/core/core.h"
#include "platform/core/frontend.h"
#include "platform/kernel/device_settings.h"
#include "platform/shell/device_reset.h"

class ShellDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = device::CurrentSettings();
    char pattern[] = "/tmp/pelda-shell-today-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    device::Settings settings;
    settings.deviceFolder = root_;
    settings.virtualClock = true;
    settings.clockStart = SYSTEMTIME{2026, 12, 3, 16, 9, 30, 0, 0};
    device::CurrentSettings() = settings;
    platform::ResetForTests();
    core::SetFrontEnd(&frontEnd_);
  }
  void TearDown() override {
    core::SetFrontEnd(nullptr);
    platform::ResetForTests();
    device::CurrentSettings() = saved_;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::filesystem::path HostPath(const std::string& relative) const { return std::filesystem::path(root_) / relative; }

 private:
  struct IdleFrontEnd : core::FrontEnd {
    void WaitForInput(std::int64_t) override { core::RequestShutdown(); }
    void Present(const gdi::Framebuffer&) override {}
  };
  IdleFrontEnd frontEnd_;
  device::Settings saved_;
  std::string root_;
};
