#include "tools/device_data.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/cycle_history.h"
#include "model/history_file.h"
#include "model/program_path.h"
#include "platform/api/fresh_file.h"
#include "platform/api/kernel.h"
#include "platform/kernel/device_path.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/private_folder.h"
#include "platform/kernel/registry_store.h"
#include "platform/kernel/services.h"
#include "tools/cycle_summary.h"
#include "tools/iso_date.h"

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

// What a host entry that is not a regular file is, and what to do about it.
std::string NotARegularFile(const struct stat& info) {
  if (S_ISLNK(info.st_mode)) {
    return "is a symbolic link; the calendar opens only a regular file there and never follows a link. Replace the "
           "link with a copy of the file it points to";
  }
  const char* what = S_ISFIFO(info.st_mode) ? "a FIFO (named pipe)"
                     : S_ISDIR(info.st_mode) ? "a folder"
                     : S_ISSOCK(info.st_mode) ? "a socket"
                                              : "a device node";
  return std::string("is ") + what + ", not a regular file; the calendar cannot read dates from it. Move it out of "
         "the way and put the data file there";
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
  m_hiveProblem.clear();
  device::CurrentSettings().deviceFolder = hostFolder;
  // Only looked at: the registry's load moves nothing aside and removes
  // nothing, and no file of the folder can be written.
  device::CurrentSettings().folderReadOnly = true;
  m_installFolder = DefaultInstallFolder;

  // The hive is read afresh, so an Open under the folder's lock sees what
  // the folder holds now, not what an earlier look found.
  kernel::LoadRegistry();
  std::string problem;
  switch (kernel::RegistryHiveVerdict(problem)) {
    case kernel::HiveRead::Read:
    case kernel::HiveRead::Missing:
      ReadInstallFolder();
      break;
    default:
      m_hiveProblem = "the registry hive of " + hostFolder + " cannot be used (" + problem + ")";
      break;
  }
  // An existing folder without the calendar is not a device folder the
  // calendar has run in (a typing slip in --device, most likely): listing it
  // as "no period starts" would mislead, and a write would leave files there.
  const DWORD attributes = GetFileAttributes(m_installFolder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    error = hostFolder + " is not a pocketpc device folder with the calendar installed (it has no " +
            Narrow(m_installFolder).substr(1) + "); boot pocketpc on it once, or name the device folder with --device";
    return false;
  }
  return true;
}

// The install folder recorded by the installer, as the Today item finds it.
void DeviceData::ReadInstallFolder() {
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
}

std::string DeviceData::DataFileHostPath() const {
  return m_hostFolder + Narrow(Join(m_installFolder, DataFileName));
}

std::string DeviceData::BackupHostPath() const {
  return m_hostFolder + Narrow(Join(m_installFolder, DataFileBackupName));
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

bool DeviceData::ReadHistoryAt(const char16_t* name, bool lenient, std::vector<int>& history,
                               std::vector<std::string>& leftOut, bool& exists, std::string& error) const {
  history.clear();
  leftOut.clear();
  exists = false;
  const std::u16string path = Join(m_installFolder, name);
  const std::string shown = m_hostFolder + Narrow(path);
  if (path.empty()) {
    error = "the data file's path is too long";
    return false;
  }
  kernel::ResolvedPath resolved;
  if (!kernel::ResolveDevicePath(path.c_str(), resolved)) {
    error = shown + " cannot be reached inside the device folder";
    return false;
  }
  if (!resolved.exists) return true;
  exists = true;
  struct stat info {};
  if (lstat(resolved.host.c_str(), &info) != 0) {
    error = shown + " cannot be examined: " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = shown + " " + NotARegularFile(info);
    return false;
  }
  CycleHistory loaded;
  DWORD bytesRead = 0;
  DWORD fileSize = 0;
  switch (ReadHistoryFile(path.c_str(), loaded, bytesRead, fileSize)) {
    case HistoryFileStatus::Loaded:
      history = FromCycleHistory(loaded);
      return true;
    case HistoryFileStatus::InvalidEntry:
      if (bytesRead >= (fileSize & ~DWORD{1})) break;
      [[fallthrough]];
    case HistoryFileStatus::ShortRead:
      error = shown + " could be read only in part (" + std::to_string(bytesRead) + " of " + std::to_string(fileSize) +
              " bytes)";
      return false;
    default:
      // A file the calendar rejects for any other reason (it cannot be
      // opened, or is too large to hold a history) is not built upon either.
      error = shown + " cannot be read as the calendar's data file";
      return false;
  }
  // Entries outside the accepted range: the calendar loads none of the file.
  // Each is named, and the accepted ones are kept for those who ask.
  std::string bytes;
  if (!ReadWholeDeviceFile(path, bytes)) {
    error = shown + " cannot be read as the calendar's data file";
    return false;
  }
  const std::size_t count = bytes.size() / 2;
  for (std::size_t k = 0; k < count; ++k) {
    const int entry = static_cast<unsigned char>(bytes[2 * k]) | (static_cast<unsigned char>(bytes[2 * k + 1]) << 8);
    if (IsAcceptedEntry(entry)) {
      history.push_back(entry);
    } else {
      leftOut.push_back("entry " + std::to_string(k + 1) + " of " + std::to_string(count) + " is " +
                        FormatIsoDate(entry));
    }
  }
  std::sort(history.begin(), history.end());
  history.erase(std::unique(history.begin(), history.end()), history.end());
  if (lenient) return true;
  std::string listed;
  for (std::size_t k = 0; k < leftOut.size() && k < 3; ++k) listed += (k > 0 ? "; " : "") + leftOut[k];
  if (leftOut.size() > 3) listed += "; and " + std::to_string(leftOut.size() - 3) + " more";
  error = shown + " holds " + (leftOut.size() == 1 ? "a date" : std::to_string(leftOut.size()) + " dates") +
          " outside " + FormatIsoDate(FirstAcceptedEntry) + ".." + FormatIsoDate(LastAcceptedEntry) + " (" + listed +
          "), so the calendar loads none of its " + std::to_string(count) + " entries";
  return false;
}

std::string DeviceData::BackupSummary() const {
  std::vector<int> backup;
  std::vector<std::string> leftOut;
  bool exists = false;
  std::string error;
  if (!ReadHistoryAt(DataFileBackupName, false, backup, leftOut, exists, error)) return error;
  if (!exists) return "there is no " + BackupHostPath();
  if (backup.empty()) return BackupHostPath() + " holds no dates";
  return BackupHostPath() + " holds " + std::to_string(backup.size()) + " starts, the last " +
         FormatIsoDate(backup.back());
}

bool DeviceData::LoadHistory(std::vector<int>& history, std::string& error) {
  std::vector<std::string> leftOut;
  bool exists = false;
  if (ReadHistoryAt(DataFileName, false, history, leftOut, exists, error)) return true;
  if (!leftOut.empty()) {
    // What to do: the accepted dates survive an export, or the backup.
    error += ". To keep the other dates: pelda-dates export -o starts.csv (it leaves out what the calendar does not "
             "accept), pelda-dates clear, pelda-dates import starts.csv. Or bring back the previous file with "
             "pelda-dates restore (" + BackupSummary() + ")";
  }
  history.clear();
  return false;
}

bool DeviceData::LoadAcceptedEntries(std::vector<int>& history, std::vector<std::string>& leftOut,
                                     std::string& error) {
  bool exists = false;
  return ReadHistoryAt(DataFileName, true, history, leftOut, exists, error);
}

bool DeviceData::LoadBackup(std::vector<int>& history, std::string& error) {
  std::vector<std::string> leftOut;
  bool exists = false;
  if (!ReadHistoryAt(DataFileBackupName, false, history, leftOut, exists, error)) return false;
  if (!exists) {
    error = "there is no " + BackupHostPath() + " to restore (the tool keeps one at its first write)";
    return false;
  }
  return true;
}

bool DeviceData::BackupWanted() const {
  std::vector<int> current, backup;
  std::vector<std::string> leftOut;
  bool exists = false;
  std::string error;
  // A file the calendar rejects is kept by the save as MCDates.dat.rejected;
  // the backup keeps the last history that could be used.
  if (!ReadHistoryAt(DataFileName, false, current, leftOut, exists, error) || !exists || current.empty()) {
    return false;
  }
  if (ReadHistoryAt(DataFileBackupName, false, backup, leftOut, exists, error) && exists && backup == current) {
    return false;
  }
  return true;
}

bool DeviceData::BackUpDataFile(std::string& error) {
  const std::u16string path = Join(m_installFolder, DataFileName);
  if (GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES || !BackupWanted()) return true;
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
