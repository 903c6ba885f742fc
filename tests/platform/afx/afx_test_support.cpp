/*
 * Prepares a running device with the test module's resources for each test and takes both down
 * again, and provides direct taps and window text reading.
 */
#include "afx_test_support.h"

#include <filesystem>

#include "platform/afx/afx.h"
#include "platform/shell/device_reset.h"

namespace afx_test {

void DeviceTest::SetUp() {
  ASSERT_TRUE(device_.Start("afx"));
  InitCommonControls();
  // The DLL has to be on the device before LoadLibrary can find it by its device path.
  std::filesystem::copy_file(std::string(PELDA_ROM_DIR) + "/AfxTest.dll", device_.HostPath("AfxTest.dll"));
  module_ = LoadLibrary(u"\\AfxTest.dll");
  ASSERT_NE(module_, nullptr);
  AfxSetResourceHandle(module_);
}

void DeviceTest::TearDown() {
  // The library lets go of the module and its temporary objects while the device is still running.
  AfxSetResourceHandle(nullptr);
  afx::DeleteTemporaryObjects();
  device_.Stop();
}

void DeviceTest::Tap(int x, int y) {
  core::InjectStylus(core::StylusAction::Down, x, y);
  core::InjectStylus(core::StylusAction::Up, x, y);
  core::RunUntilIdle();
}

std::u16string WindowText(HWND hwnd) {
  WCHAR text[256] = {};
  const int n = GetWindowText(hwnd, text, 256);
  return std::u16string(text, static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace afx_test
