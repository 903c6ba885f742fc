// A fresh device folder per test, and kernel state dropped around each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/api/kernel.h"
#include "tests/support/test_device.h"

namespace kernel_test {

class DeviceFolderTest : public ::testing::Test {
 protected:
  // The device's default settings (a real clock) in a folder of the test's own.
  void SetUp() override {
    ASSERT_TRUE(device_.Start("kernel", device::Settings{}));
    root_ = device_.Folder();
  }
  void TearDown() override {
    if (!outside_.empty()) std::filesystem::remove_all(outside_);
    device_.Stop();
  }

  // A folder beside the device folder, outside it, holding secret.txt
  // ("secret"): what a planted link or a path climbing out would reach.
  void MakeOutsideFolder() {
    outside_ = root_ + "-outside";
    std::filesystem::create_directories(outside_);
    std::ofstream(outside_ + "/secret.txt") << "secret";
  }
  std::string ReadOutside() const {
    std::ifstream in(outside_ + "/secret.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
  std::string outside_;

 private:
  test_support::TestDevice device_;
};

}  // namespace kernel_test
