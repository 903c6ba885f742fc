#include "tools/device_data.h"

#include <sys/stat.h>

#include "model/cycle_history.h"
#include "model/history_file.h"
#include "model/program_path.h"
#include "platform/api/fresh_file.h"
#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/private_folder.h"
#include "platform/kernel/registry_store.h"
#include "platform/kernel/services.h"
#include "tools/cycle_summary.h"

namespace {

std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += (c == u'\\') ? '/' : (c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::u16string Join(const std::u16string& folder, const char16_t* name) {
  WCHAR path[MAX_PATH] = {};
  if (!JoinDevicePath(folder.c_str(), name, path, MAX_PATH)) return {};
  return path;
}

// The whole file at a device path; false when it cannot be read.
bool ReadWholeDeviceFile(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  return ok;
}

}  // namespace

bool DeviceData::FolderExists(const std::string& hostFolder, std::string& error) {
  struct stat info {};
  if (stat(hostFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = "no device folder at " + hostFolder + " (boot pocketpc once, or name one with --device)";
    return false;
  }
  return true;
}

bool DeviceData::Open(const std::string& hostFolder, std::string& error) {
  if (!FolderExists(hostFolder, error)) return false;
  m_hostFolder = hostFolder;
  device::CurrentSettings().deviceFolder = hostFolder;
  // Only looked at: the registry's load moves nothing aside and removes
  // nothing, and no file of the folder can be written.
  device::CurrentSettings().folderReadOnly = true;
  m_installFolder = DefaultInstallFolder;

  // The install folder recorded by the installer, as the Today item finds it.
  std::string problem;
  switch (kernel::RegistryHiveVerdict(problem)) {
    case kernel::HiveRead::Read:
    case kernel::HiveRead::Missing:
      break;
    default:
      m_hiveProblem = "the registry hive of " + hostFolder + " cannot be used (" + problem + ")";
      return true;
  }
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, OptionsKeyPath, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    WCHAR folder[MAX_PATH] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof folder - sizeof(WCHAR);
    if (RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(folder), &size) == ERROR_SUCCESS &&
        type == REG_SZ && folder[0] == u'\\') {
      m_installFolder = folder;
    }
    RegCloseKey(key);
  }
  return true;
}

std::string DeviceData::DataFileHostPath() const {
  return m_hostFolder + Narrow(Join(m_installFolder, DataFileName));
}

bool DeviceData::BeginChanges(std::string& notice, std::string& error) {
  notice.clear();
  if (!m_hiveProblem.empty()) {
    error = m_hiveProblem + "; boot pocketpc on this folder first";
    return false;
  }
  device::CurrentSettings().folderReadOnly = false;
  if (kernel::TightenPrivateFolder(m_hostFolder)) {
    notice = "the device folder " + m_hostFolder + " was open to other users; it is now private";
  }
  RemoveDataFileTemporaries(m_installFolder.c_str());
  return true;
}

OptionsWord DeviceData::ReadOptions() {
  if (!m_hiveProblem.empty()) return DefaultOptions;
  // The plug-in's build of the model reads the word as stored; the bit it
  // leaves alone only chooses how years are written.
  return ReadOptionsWord(0);
}

bool DeviceData::LoadHistory(std::vector<int>& history, std::string& error) {
  history.clear();
  const std::u16string path = Join(m_installFolder, DataFileName);
  if (path.empty()) {
    error = "the data file's path is too long";
    return false;
  }
  if (GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  CycleHistory loaded;
  DWORD bytesRead = 0;
  DWORD fileSize = 0;
  switch (ReadHistoryFile(path.c_str(), loaded, bytesRead, fileSize)) {
    case HistoryFileStatus::Loaded:
      history = FromCycleHistory(loaded);
      return true;
    case HistoryFileStatus::InvalidEntry:
      error = DataFileHostPath() + " holds a date outside 1970-01-01..2030-12-31; the calendar does not accept it";
      return false;
    case HistoryFileStatus::ShortRead:
      error = DataFileHostPath() + " could be read only in part (" + std::to_string(bytesRead) + " of " +
              std::to_string(fileSize) + " bytes)";
      return false;
    default:
      // A file the calendar rejects for any other reason (it cannot be
      // opened, or is too large to hold a history) is not built upon either.
      break;
  }
  error = DataFileHostPath() + " cannot be read as the calendar's data file";
  return false;
}

bool DeviceData::BackUpDataFile(std::string& error) {
  const std::u16string path = Join(m_installFolder, DataFileName);
  if (GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  const std::u16string backup = Join(m_installFolder, DataFileBackupName);
  const std::u16string temp = Join(m_installFolder, DataFileBackupTempName);
  std::string bytes;
  auto writeCopy = [&](auto write) { return write(bytes.data(), static_cast<DWORD>(bytes.size())); };
  // The copy is complete on storage, in a file of its own, before it
  // replaces an older backup.
  if (backup.empty() || temp.empty() || !ReadWholeDeviceFile(path, bytes) || !WriteFreshFile(temp.c_str(), writeCopy) ||
      !MoveFileEx(temp.c_str(), backup.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    if (!temp.empty()) DeleteFile(temp.c_str());
    error = "the previous data file could not be kept as " + Narrow(backup) + "; nothing was written";
    return false;
  }
  return true;
}

bool DeviceData::SaveHistory(const std::vector<int>& history, std::string& error) {
  if (GetFileAttributes(m_installFolder.c_str()) == INVALID_FILE_ATTRIBUTES) {
    error = "the calendar is not installed in " + m_hostFolder + Narrow(m_installFolder) +
            " (boot pocketpc on this folder once)";
    return false;
  }
  if (!BackUpDataFile(error)) return false;
  if (!WriteHistoryFileIn(m_installFolder.c_str(), ToCycleHistory(history))) {
    error = DataFileHostPath() + " could not be written; it is as it was";
    return false;
  }
  return true;
}
