// A fresh device for each test: a temporary device folder, a virtual clock,
// the kernel's state dropped, and the program "Pelda.exe" running from
// "\Program Files\Pelda" so that files beside the program can be found.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/api/kernel.h"
#include "platform/kernel/services.h"
#include "tests/support/test_device.h"

class DeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_device.Start("model-test"));
    m_hostRoot = m_device.Folder();
    ASSERT_TRUE(CreateDirectory(u"\\Program Files", nullptr));
    ASSERT_TRUE(CreateDirectory(u"\\Program Files\\Pelda", nullptr));
    kernel::PushProcessForTests(u"\\Program Files\\Pelda\\Pelda.exe");
  }

  void TearDown() override {
    // A test may have taken the write permission away.
    std::error_code ignored;
    std::filesystem::permissions(ProgramHostFolder(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    m_device.Stop();
  }

  static void SetClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    kernel::SetClock(test_support::Time(year, month, day, hour, minute, second));
  }

  std::filesystem::path ProgramHostFolder() const { return m_hostRoot / "Program Files" / "Pelda"; }

  test_support::TestDevice m_device;
  std::filesystem::path m_hostRoot;
};
