#include "platform/shell/installer.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/api/fresh_file.h"
#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/shell/today_screen.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// The stamp is a few lines; anything longer is not one of ours.
constexpr DWORD kMaxStampBytes = 64 * 1024;

// The device path of a file of the install folder (names are ASCII).
std::u16string InstalledPath(const std::u16string& folder, const std::string& name) {
  return folder + u"\\" + std::u16string(name.begin(), name.end());
}

bool IsDeviceFolder(const std::u16string& path) {
  DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The install folder and every folder above it ("\Program Files", then
// "\Program Files\Pelda"); an existing folder is fine, anything else under
// those names (a file, a link) is not.
bool MakeInstallFolder(const std::u16string& path) {
  for (std::size_t end = path.find(u'\\', 1);; end = path.find(u'\\', end + 1)) {
    const std::u16string folder = path.substr(0, end);
    if (!CreateDirectory(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    if (!IsDeviceFolder(folder)) return false;
    if (end == std::u16string::npos) return true;
  }
}

// The stamp of the installed build; empty when there is none (or it is not
// a plain file of ours).
std::string ReadInstalledStamp(const std::u16string& folder) {
  const std::u16string path = InstalledPath(folder, kInstallStampFile);
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text(kMaxStampBytes, '\0');
  DWORD got = 0;
  bool ok = ReadFile(file, text.data(), kMaxStampBytes, &got, nullptr) != FALSE;
  CloseHandle(file);
  text.resize(ok ? got : 0);
  return text;
}

std::u16string TemporaryPath(const std::u16string& folder, const std::string& name) {
  return InstalledPath(folder, name) + u".new";
}

// Writes a file of the install folder whole or not at all: the bytes go to
// a fresh "NAME.new" (api/fresh_file.h), and the temporary file is renamed
// over NAME. A failed write (a full disk) removes the partial temporary
// file, and the previous NAME stays as it was. `fill` hands out the bytes
// chunk by chunk through its callback and says whether it could read them all.
template <typename Fill>
bool WriteInstalledFile(const std::u16string& folder, const std::string& name, Fill fill) {
  const std::u16string path = InstalledPath(folder, name);
  const std::u16string temporary = TemporaryPath(folder, name);
  if (!WriteFreshFile(temporary.c_str(), fill)) return false;
  if (MoveFileEx(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFile(temporary.c_str());
  return false;
}

// A copy cut short by a crash is only in the way.
void RemoveTemporaryFiles(const InstallManifest& manifest) {
  for (const std::string& name : manifest.modules) DeleteFile(TemporaryPath(manifest.folder, name).c_str());
  DeleteFile(TemporaryPath(manifest.folder, kInstallStampFile).c_str());
}

bool WriteInstalledText(const std::u16string& folder, const std::string& name, const std::string& text) {
  return WriteInstalledFile(folder, name, [&](auto write) { return write(text.data(), static_cast<DWORD>(text.size())); });
}

// Copies a module from the ROM folder (the build's own files) into the
// install folder.
bool CopyModule(const fs::path& from, const std::u16string& folder, const std::string& name) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  return WriteInstalledFile(folder, name, [&](auto write) {
    std::vector<char> buffer(64 * 1024);
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      if (in.gcount() > 0 && !write(buffer.data(), static_cast<DWORD>(in.gcount()))) return false;
    }
    return in.eof();
  });
}

// The default value of the manifest's key names the install folder; written
// only when it differs, so a boot does not rewrite the hive for nothing.
bool RecordInstallFolder(const InstallManifest& manifest) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, manifest.registryKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS)
    return false;
  const std::u16string& folder = manifest.folder;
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

InstallResult Install(const device::Settings& settings, const InstallManifest& manifest, const std::string& stamp) {
  // Every file of the device folder is reached through the device's own
  // calls: they never follow a link out of it, and never write through one.
  if (!MakeInstallFolder(manifest.folder)) return InstallResult::Failed;
  RemoveTemporaryFiles(manifest);

  InstallResult result = InstallResult::UpToDate;
  if (ReadInstalledStamp(manifest.folder) != stamp) {
    std::error_code ec;
    for (const std::string& name : manifest.modules) {
      const fs::path from = fs::path(settings.romFolder) / name;
      if (!fs::is_regular_file(from, ec)) continue;
      if (!CopyModule(from, manifest.folder, name)) return InstallResult::Failed;
    }
    // The stamp goes last: an interrupted install is repeated at next boot.
    if (!WriteInstalledText(manifest.folder, kInstallStampFile, stamp)) return InstallResult::Failed;
    result = InstallResult::Installed;
  }
  if (!RecordInstallFolder(manifest)) return InstallResult::Failed;
  // The Today screen lists its items in the registry.
  if (manifest.todayModule.empty()) return result;
  const std::u16string plugin = InstalledPath(manifest.folder, manifest.todayModule);
  if (GetFileAttributes(plugin.c_str()) != INVALID_FILE_ATTRIBUTES && !IsDeviceFolder(plugin) &&
      !RegisterTodayItem(manifest.todayName.c_str(), plugin.c_str(), 0))
    return InstallResult::Failed;
  return result;
}


}  // namespace

std::string InstallStamp(const std::string& romFolder, const std::vector<std::string>& modules) {
  std::ostringstream stamp;
  for (const std::string& name : modules) {
    std::error_code ec;
    const fs::path path = fs::path(romFolder) / name;
    if (!fs::is_regular_file(path, ec)) continue;
    const auto size = fs::file_size(path, ec);
    const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    stamp << name << ' ' << size << ' ' << time << '\n';
  }
  return stamp.str();
}

ManifestRead ReadInstallManifest(const std::string& romFolder, InstallManifest& manifest, std::string& error) {
  manifest = InstallManifest();
  const fs::path path = fs::path(romFolder) / kInstallManifestFile;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return ManifestRead::Missing;
  if (status.type() != fs::file_type::regular) {
    error = path.string() + ": not a plain file";
    return ManifestRead::Refused;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(kMaxInstallManifestBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad() || (!in && !in.eof())) {
    error = path.string() + ": cannot be read";
    return ManifestRead::Refused;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  std::string why;
  if (!ParseInstallManifest(text, manifest, why)) {
    error = path.string() + ": " + why;
    return ManifestRead::Refused;
  }
  return ManifestRead::Read;
}

InstallResult InstallSystem(std::string* error) {
  const device::Settings& settings = device::CurrentSettings();
  InstallManifest manifest;
  std::string why;
  switch (ReadInstallManifest(settings.romFolder, manifest, why)) {
    case ManifestRead::Missing:
      return InstallResult::NothingToInstall;
    case ManifestRead::Refused:
      if (error != nullptr) *error = why;
      return InstallResult::Failed;
    case ManifestRead::Read:
      break;
  }
  const std::string stamp = InstallStamp(settings.romFolder, manifest.modules);
  if (stamp.empty()) return InstallResult::NothingToInstall;
  const InstallResult result = Install(settings, manifest, stamp);
  if (result == InstallResult::Failed && error != nullptr) *error = "a folder or a module could not be written";
  return result;
}


}  // namespace shell
