#include "afx_test_support.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/afx/afx.h"
#include "platform/shell/device_reset.h"

namespace afx_test {

void ScriptedFrontEnd::WaitForInput(std::int64_t) {
  if (steps.empty()) {
    ranOut = true;
    core::RequestShutdown();
    return;
  }
  std::function<void()> step = std::move(steps.front());
  steps.pop_front();
  step();
}

void DeviceTest::SetUp() {
  saved_ = device::CurrentSettings();
  char pattern[] = "/tmp/pelda-afx-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root_ = pattern;
  device::Settings settings;
  settings.deviceFolder = root_;
  settings.virtualClock = true;
  device::CurrentSettings() = settings;
  platform::ResetForTests();
  InitCommonControls();
  core::SetFrontEnd(&frontEnd);
  std::filesystem::copy_file(std::string(PELDA_ROM_DIR) + "/AfxTest.dll", root_ + "/AfxTest.dll");
  module_ = LoadLibrary(u"\\AfxTest.dll");
  ASSERT_NE(module_, nullptr);
  AfxSetResourceHandle(module_);
}

void DeviceTest::TearDown() {
  AfxSetResourceHandle(nullptr);
  afx::DeleteTemporaryObjects();
  core::SetFrontEnd(nullptr);
  platform::ResetForTests();
  device::CurrentSettings() = saved_;
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void DeviceTest::ScriptKey(UINT vk) {
  ScriptStep([vk] {
    core::InjectKey(vk, true);
    core::InjectKey(vk, false);
  });
}

void DeviceTest::ScriptTap(int x, int y) {
  ScriptStep([x, y] { core::InjectStylus(core::StylusAction::Down, x, y); });
  ScriptStep([x, y] { core::InjectStylus(core::StylusAction::Up, x, y); });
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
