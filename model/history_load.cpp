#include "model/history_file.h"
#include "model/model_messages.h"
#include "model/program_path.h"
#include "platform/api/kernel.h"

namespace {

bool EndsWithDat(LPCWSTR name) {
  int length = 0;
  while (name[length] != 0) ++length;
  if (length < 4) return false;
  const WCHAR* tail = name + length - 4;
  auto lower = [](WCHAR c) { return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c + 32) : c; };
  return tail[0] == u'.' && lower(tail[1]) == u'd' && lower(tail[2]) == u'a' && lower(tail[3]) == u't';
}

// When "MCDates.dat" is missing, the first file of the folder whose name
// ends in ".dat" becomes the data file, so a history copied over from
// another device under another name is found. Folders are passed over: a
// folder under the data file's name could never be read.
void AdoptOtherDataFile(LPCWSTR folder, LPCWSTR path) {
  WCHAR pattern[MAX_PATH] = {};
  if (!JoinDevicePath(folder, u"*.dat", pattern, MAX_PATH)) return;
  WIN32_FIND_DATA found{};
  HANDLE search = FindFirstFile(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  bool more = true;
  while (more) {
    found.cFileName[MAX_PATH - 1] = 0;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && EndsWithDat(found.cFileName)) {
      WCHAR source[MAX_PATH] = {};
      if (JoinDevicePath(folder, found.cFileName, source, MAX_PATH)) MoveFile(source, path);
      break;
    }
    more = FindNextFile(search, &found) != FALSE;
  }
  FindClose(search);
}

}  // namespace

void RemoveDataFileTemporaries(LPCWSTR folder) {
  for (LPCWSTR name : {DataFileTempName, DataFileBackupTempName}) {
    WCHAR path[MAX_PATH] = {};
    if (JoinDevicePath(folder, name, path, MAX_PATH)) DeleteFile(path);
  }
}

HistoryFileStatus LoadCycleHistory(CycleHistory& history, CycleStats& stats) {
  history.SetSize(0, HistoryGrowBy);

  WCHAR folder[MAX_PATH] = {};
  WCHAR path[MAX_PATH] = {};
  if (!ProgramFolder(folder) || !JoinDevicePath(folder, DataFileName, path, MAX_PATH)) {
    return HistoryFileStatus::NoPath;
  }
  RemoveDataFileTemporaries(folder);
  if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) AdoptOtherDataFile(folder, path);

  DWORD bytesRead = 0;
  DWORD fileSize = 0;
  const HistoryFileStatus status = ReadHistoryFile(path, history, bytesRead, fileSize);

  switch (status) {
    case HistoryFileStatus::NoPath:
    case HistoryFileStatus::NotOpened:
    case HistoryFileStatus::NoMemory:
      return status;
    case HistoryFileStatus::Unreadable:
      // Not one byte could be had: the file's dates are still on disk.
      ReportFileShortRead(path, 0);
      return status;
    case HistoryFileStatus::ShortRead:
      ReportFileShortRead(path, static_cast<int>(bytesRead));
      return status;
    case HistoryFileStatus::TooLarge:
      ReportFileInvalidDate(path);
      return status;
    case HistoryFileStatus::InvalidEntry:
      // A short read that also brought a bad entry shows both reports.
      if (bytesRead < (fileSize & ~DWORD{1})) ReportFileShortRead(path, static_cast<int>(bytesRead));
      ReportFileInvalidDate(path);
      return status;
    case HistoryFileStatus::Loaded:
      break;
  }
  stats = ComputeCycleStats(history);
  return status;
}

bool ReloadHistoryFile(LPCWSTR path, CycleHistory& history, CycleStats& stats) {
  history.SetSize(0);
  if (path == nullptr) return false;
  DWORD bytesRead = 0;
  DWORD fileSize = 0;
  const HistoryFileStatus status = ReadHistoryFile(path, history, bytesRead, fileSize);
  if (status != HistoryFileStatus::Loaded || fileSize == 0) {
    history.SetSize(0);
    return false;
  }
  stats = ComputeCycleStats(history);
  return true;
}
