#include "platform/shell/installer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/shell/today_screen.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr const char16_t* kRegistryKey = u"Software\\Nembrel\\Cyndrel";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteTextAtomically(const fs::path& path, const std::string& text) {
  const fs::path temp = path.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  return !ec;
}

// Copies through a temporary name so a failed copy never leaves half a module.
bool CopyModule(const fs::path& from, const fs::path& to) {
  const fs::path temp = to.string() + ".new";
  std::error_code ec;
  fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  fs::rename(temp, to, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// The default value of the calendar's key names the install folder; written
// only when it differs, so a boot does not rewrite the hive for nothing.
bool RecordInstallFolder() {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, kRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                     &key, &disposition) != ERROR_SUCCESS)
    return false;
  const std::u16string folder(kInstallFolder);
  WCHAR current[MAX_PATH] = {};
  DWORD type = 0, size = sizeof(current);
  bool ok = true;
  if (RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(current), &size) != ERROR_SUCCESS ||
      type != REG_SZ || folder != current) {
    ok = RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>((folder.size() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return ok;
}

}  // namespace

const std::vector<std::string>& CalendarModules() {
  static const std::vector<std::string> modules = {"Pelda.exe", "PeldaToday.dll", "ENU.dll", "CHS.dll", "CHT.dll"};
  return modules;
}

std::string InstallStamp(const std::string& romFolder) {
  std::ostringstream stamp;
  for (const std::string& name : CalendarModules()) {
    std::error_code ec;
    const fs::path path = fs::path(romFolder) / name;
    if (!fs::is_regular_file(path, ec)) continue;
    const auto size = fs::file_size(path, ec);
    const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    stamp << name << ' ' << size << ' ' << time << '\n';
  }
  return stamp.str();
}

InstallResult InstallSystem() {
  const device::Settings& settings = device::CurrentSettings();
  const std::string stamp = InstallStamp(settings.romFolder);
  if (stamp.empty()) return InstallResult::NothingToInstall;

  std::string host;
  if (!kernel::DevicePathToHost(kInstallFolder, host)) return InstallResult::Failed;
  const fs::path folder(host);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return InstallResult::Failed;

  const fs::path stampPath = folder / kInstallStampFile;
  InstallResult result = InstallResult::UpToDate;
  if (ReadText(stampPath) != stamp) {
    for (const std::string& name : CalendarModules()) {
      const fs::path from = fs::path(settings.romFolder) / name;
      if (!fs::is_regular_file(from, ec)) continue;
      if (!CopyModule(from, folder / name)) return InstallResult::Failed;
    }
    // The stamp goes last: an interrupted install is repeated at next boot.
    if (!WriteTextAtomically(stampPath, stamp)) return InstallResult::Failed;
    result = InstallResult::Installed;
  }
  if (!RecordInstallFolder()) return InstallResult::Failed;
  // The Today screen lists its items in the registry; ours is the calendar's strip.
  if (fs::is_regular_file(folder / "PeldaToday.dll", ec) &&
      !RegisterTodayItem(u"Pelda", u"\\Program Files\\Pelda\\PeldaToday.dll", 0))
    return InstallResult::Failed;
  return result;
}

}  // namespace shell
