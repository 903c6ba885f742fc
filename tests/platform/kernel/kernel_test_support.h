// A fresh device folder per test, and kernel state dropped around each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"

namespace kernel_test {

// Gives a test its own device folder under /tmp and resets the kernel around it, so that no files,
// handles or settings carry over. The settings are global, so they are saved first and put back
// last. A derived SetUp must call this one before it uses the folder.
class DeviceFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = device::CurrentSettings();
    char pattern[] = "/tmp/pelda-kernel-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    device::CurrentSettings() = device::Settings{};
    device::CurrentSettings().deviceFolder = root_;
    kernel::ResetForTests();
  }
  void TearDown() override {
    // The reset comes while the settings still name this test's folder.
    kernel::ResetForTests();
    device::CurrentSettings() = saved_;
    // With an error code, remove_all reports failure without throwing.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Host path of a name below the device folder.
  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }

  void WriteHostFile(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << bytes;
  }
  std::string ReadHostFile(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool HostExists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }

  std::string root_;

 private:
  device::Settings saved_;
};

}  // namespace kernel_test
