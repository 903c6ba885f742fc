// A fresh device for each test: a temporary device folder, a virtual clock,
// the kernel's state dropped, and the program "Pelda.exe" running from
// "\Program Files\Pelda" so that files beside the program can be found.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"

class DeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/model-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_hostRoot = pattern;
    kernel::ResetForTests();
    device::Settings& settings = device::CurrentSettings();
    settings.deviceFolder = m_hostRoot.string();
    settings.virtualClock = true;
    kernel::ResetForTests();
    ASSERT_TRUE(CreateDirectory(u"\\Program Files", nullptr));
    ASSERT_TRUE(CreateDirectory(u"\\Program Files\\Pelda", nullptr));
    kernel::PushProcessForTests(u"\\Program Files\\Pelda\\Pelda.exe");
  }

  void TearDown() override {
    kernel::ResetForTests();
    std::error_code ignored;
    std::filesystem::permissions(ProgramHostFolder(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_hostRoot, ignored);
  }

  static void SetClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    kernel::SetClock(t);
  }

  std::filesystem::path ProgramHostFolder() const { return m_hostRoot / "Program Files" / "Pelda"; }

  std::filesystem::path m_hostRoot;
};
