// The runner's registry access, kept apart so a test that only runs the
// device links without the kernel.
#include "platform/api/kernel.h"
#include "tests/support/device_runner.h"
#include "tests/support/test_device.h"

namespace test_support {

// The write happens in this process, with the kernel pointed at the runner's folder for the
// moment. WithDeviceFolder drops the kernel's state before and after, so nothing of it mixes with
// the test's own device.
bool DeviceRunner::WriteOptions(std::uint32_t options) {
  return WithDeviceFolder(DeviceFolder().string(), [&] {
    HKEY key = nullptr;
    DWORD disposition = 0;
    bool ok = RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, &disposition) == ERROR_SUCCESS;
    if (ok) {
      ok = RegSetValueEx(key, u"Options", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&options), 4) ==
           ERROR_SUCCESS;
      // The key is closed whether or not the value could be set; ok keeps the result of the write.
      RegCloseKey(key);
    }
    return ok;
  });
}

std::optional<std::uint32_t> DeviceRunner::StoredOptions() const {
  // The return type is spelled out because the body returns both nullopt and a plain number.
  return WithDeviceFolder(DeviceFolder().string(), [&]() -> std::optional<std::uint32_t> {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::nullopt;
    std::uint32_t value = 0;
    DWORD type = 0, size = sizeof value;
    // A value of another type or length counts as unset, just like a missing one.
    const bool ok = RegQueryValueEx(key, u"Options", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_DWORD && size == 4;
    RegCloseKey(key);
    if (!ok) return std::nullopt;
    return value;
  });
}

}  // namespace test_support
