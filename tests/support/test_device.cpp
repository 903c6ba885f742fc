/*
 * Swaps the process-wide device settings for a test's own and back again. Start makes the folder,
 * saves the old settings and installs the new ones, then resets the kernel; Stop undoes this in
 * reverse.
 */
#include "tests/support/test_device.h"

#include <stdlib.h>

#include "platform/api/kernel.h"
#include "platform/kernel/services.h"

namespace test_support {

device::Settings VirtualClockSettings() {
  device::Settings settings;
  settings.virtualClock = true;
  return settings;
}

SYSTEMTIME Time(int year, int month, int day, int hour, int minute, int second, int dayOfWeek, int milliseconds) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wDayOfWeek = static_cast<WORD>(dayOfWeek);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  t.wMilliseconds = static_cast<WORD>(milliseconds);
  return t;
}

void ResetKernel() { kernel::ResetForTests(); }

TestDevice::~TestDevice() {
  // A subclass stops itself first; this only ends a plain kernel device.
  if (m_running) Stop();
}

bool TestDevice::Start(const std::string& name, device::Settings settings) {
  if (m_running) Stop();
  std::string pattern = (std::filesystem::temp_directory_path() / ("pelda-" + name + "-XXXXXX")).string();
  // mkdtemp fills in the X's in place. A failure returns before any setting has changed.
  if (mkdtemp(pattern.data()) == nullptr) return false;
  m_folder = pattern;
  m_saved = device::CurrentSettings();
  settings.deviceFolder = m_folder;
  device::CurrentSettings() = settings;
  m_running = true;
  // Comes after the new settings, so the kernel starts afresh on the new folder.
  ResetState(false);
  return true;
}

void TestDevice::Stop() {
  if (!m_running) return;
  // The state is dropped while the settings still name this folder, and the folder is removed
  // last.
  ResetState(true);
  device::CurrentSettings() = m_saved;
  m_running = false;
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

}  // namespace test_support
