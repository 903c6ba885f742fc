// The device run inside the test process: a fresh temporary device folder,
// settings of the test's choosing (the test process's own are put back at
// the end), and the kernel's state dropped before and after. WindowDevice
// (window_device.h) adds the window system and a scripted front end.
#pragma once

#include <filesystem>
#include <string>

#include "platform/kernel/device_settings.h"

namespace test_support {

// A device's settings as most tests want them: the defaults (240 x 320 at
// 96 dpi, US English) on a virtual clock.
device::Settings VirtualClockSettings();

// A SYSTEMTIME at this local time, day of the week and millisecond.
SYSTEMTIME Time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int dayOfWeek = 0,
                int milliseconds = 0);

// Empties the kernel's tables (kernel::ResetForTests).
void ResetKernel();

class TestDevice {
 public:
  TestDevice() = default;
  TestDevice(const TestDevice&) = delete;
  TestDevice& operator=(const TestDevice&) = delete;
  virtual ~TestDevice();

  // Points the device at a fresh folder (settings.deviceFolder is filled in)
  // with these settings. False when no folder could be made.
  bool Start(const std::string& name, device::Settings settings = VirtualClockSettings());
  // Drops the device's state, puts the test process's settings back and
  // removes the folder. Start may follow again.
  void Stop();
  bool Running() const { return m_running; }

  const std::string& Folder() const { return m_folder; }
  // Host path of a name below the device folder.
  std::filesystem::path HostPath(const std::string& relative) const {
    return std::filesystem::path(m_folder) / relative;
  }

 protected:
  // The state dropped at Start and at Stop (stopping).
  virtual void ResetState(bool /*stopping*/) { ResetKernel(); }

 private:
  device::Settings m_saved;
  std::string m_folder;
  bool m_running = false;
};

// Runs body with the kernel pointed at folder, then puts the test process's
// own device back.
template <class F>
auto WithDeviceFolder(const std::string& folder, F body) {
  const device::Settings saved = device::CurrentSettings();
  device::CurrentSettings().deviceFolder = folder;
  ResetKernel();
  struct Restore {
    const device::Settings& saved;
    ~Restore() {
      ResetKernel();
      device::CurrentSettings() = saved;
    }
  } restore{saved};
  return body();
}

}  // namespace test_support
