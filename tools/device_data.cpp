#include "tools/device_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>
#include <sstream>

#include "model/cycle_history.h"
#include "model/history_file.h"
#include "model/program_path.h"
#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/registry_hive_format.h"
#include "platform/kernel/services.h"
#include "tools/cycle_summary.h"

namespace {

constexpr const char16_t* BackupTempName = u"MCDates.bak.tmp";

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

bool WriteWholeDeviceFile(const std::u16string& path, const std::string& bytes) {
  HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                              written == bytes.size());
  ok = FlushFileBuffers(file) && ok;
  ok = CloseHandle(file) && ok;
  if (!ok) DeleteFile(path.c_str());
  return ok;
}

}  // namespace

bool DeviceData::Open(const std::string& hostFolder, std::string& error) {
  struct stat info {};
  if (stat(hostFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = "no device folder at " + hostFolder + " (boot pocketpc once, or name one with --device)";
    return false;
  }
  m_hostFolder = hostFolder;
  device::CurrentSettings().deviceFolder = hostFolder;
  m_installFolder = DefaultInstallFolder;

  // The install folder recorded by the installer, as the Today item finds it.
  std::string problem;
  if (!HiveReadable(problem)) return true;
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

bool DeviceData::HiveReadable(std::string& problem) const {
  // The device's hive reader moves an unreadable hive aside; the tool only
  // looks, so it checks the hive with the same parser first and leaves a
  // bad one where it is.
  // Opened as the device opens it: never through a link, never a FIFO.
  const std::string hivePath = m_hostFolder + "/" + kernel::kRegistryHiveFile;
  const int fd = kernel::OpenRegularHostFile(hivePath, O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return true;   // no hive: the registry is empty, which is readable
    problem = "not a regular file that can be read";
    return false;
  }
  std::string text;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  ::close(fd);
  if (got < 0) {
    problem = "read error";
    return false;
  }
  kernel::HiveRoots roots;
  return kernel::ParseHive(text, roots, problem) == kernel::HiveParse::Read;
}

OptionsWord DeviceData::ReadOptions(std::string& warning) {
  std::string problem;
  if (!HiveReadable(problem)) {
    warning = "the registry hive of " + m_hostFolder + " cannot be read (" + problem + "); default settings are used";
    return DefaultOptions;
  }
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
  const std::u16string temp = Join(m_installFolder, BackupTempName);
  std::string bytes;
  // The copy is complete on storage before it replaces an older backup.
  if (backup.empty() || temp.empty() || !ReadWholeDeviceFile(path, bytes) || !WriteWholeDeviceFile(temp, bytes) ||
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
