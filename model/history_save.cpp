#include "model/history_file.h"
#include "model/model_messages.h"
#include "model/program_path.h"
#include "platform/api/fresh_file.h"
#include "platform/api/kernel.h"

namespace {

// A file the loader rejects is renamed aside before it is replaced; true
// when there was nothing to keep or it has been kept.
bool KeepRejectedFile(LPCWSTR folder, LPCWSTR path) {
  CycleHistory scratch;
  DWORD bytesRead = 0;
  DWORD fileSize = 0;
  const HistoryFileStatus status = ReadHistoryFile(path, scratch, bytesRead, fileSize);
  if (status != HistoryFileStatus::InvalidEntry && status != HistoryFileStatus::TooLarge) return true;
  // Under a name of its own: an earlier rejected copy is kept too.
  WCHAR rejected[MAX_PATH] = {};
  for (int n = 0; n < 1000; ++n) {
    WCHAR name[64] = {};
    if (n == 0) {
      lstrcpyn(name, DataFileRejectedName, 64);
    } else {
      wsprintf(name, u"%s.%d", DataFileRejectedName, n);
    }
    if (!JoinDevicePath(folder, name, rejected, MAX_PATH)) return false;
    if (MoveFileEx(path, rejected, 0)) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

// Writes the entries to the temporary file and flushes them to storage.
bool WriteTemporaryFile(LPCWSTR tempPath, const CycleHistory& history) {
  GrowableArray<BYTE> bytes;
  const int size = 2 * history.GetSize();
  if (size > 0 && !bytes.SetSize(size)) return false;
  EncodeHistoryBytes(history, bytes.GetData());
  return WriteFreshFile(tempPath, [&](auto write) { return write(bytes.GetData(), static_cast<DWORD>(size)); }) !=
         FALSE;
}

}  // namespace

bool WriteHistoryFileIn(LPCWSTR folder, const CycleHistory& history) {
  WCHAR path[MAX_PATH] = {};
  WCHAR tempPath[MAX_PATH] = {};
  if (folder == nullptr || !JoinDevicePath(folder, DataFileName, path, MAX_PATH) ||
      !JoinDevicePath(folder, DataFileTempName, tempPath, MAX_PATH)) {
    return false;
  }
  // The new file is complete on storage before the old one is moved aside
  // or replaced, so a failure at any step leaves the old file in place.
  if (!WriteTemporaryFile(tempPath, history)) return false;
  if (!(KeepRejectedFile(folder, path) && MoveFileEx(tempPath, path, MOVEFILE_REPLACE_EXISTING))) {
    DeleteFile(tempPath);
    return false;
  }
  return true;
}

bool SaveCycleHistory(const CycleHistory& history, CycleStats& stats, HistoryFileStatus loaded) {
  stats = ComputeCycleStats(history);

  WCHAR folder[MAX_PATH] = {};
  WCHAR path[MAX_PATH] = {};
  // A data file path that does not fit is never written and never reported.
  if (!ProgramFolder(folder) || !JoinDevicePath(folder, DataFileName, path, MAX_PATH)) return false;
  const bool ok = SaveMayReplace(loaded) && WriteHistoryFileIn(folder, history);
  if (!ok) ReportFileNotWritten(path);
  return ok;
}
