#include "model/history_file.h"
#include "model/model_messages.h"
#include "model/program_path.h"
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
  WCHAR rejected[MAX_PATH] = {};
  if (!JoinDevicePath(folder, DataFileRejectedName, rejected, MAX_PATH)) return false;
  return MoveFileEx(path, rejected, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

// Writes the entries to the temporary file and flushes them to storage.
bool WriteTemporaryFile(LPCWSTR tempPath, const CycleHistory& history) {
  GrowableArray<BYTE> bytes;
  const int size = 2 * history.GetSize();
  if (size > 0 && !bytes.SetSize(size)) return false;
  EncodeHistoryBytes(history, bytes.GetData());

  // Whatever holds the temporary name (a file left by an earlier failure, or
  // a link the device would refuse to write through) is removed first: the
  // name is ours.
  DeleteFile(tempPath);
  HANDLE file = CreateFile(tempPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = size == 0 || (WriteFile(file, bytes.GetData(), static_cast<DWORD>(size), &written, nullptr) &&
                          written == static_cast<DWORD>(size));
  ok = ok && FlushFileBuffers(file);
  ok = CloseHandle(file) && ok;
  if (!ok) DeleteFile(tempPath);
  return ok;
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

bool SaveCycleHistory(const CycleHistory& history, CycleStats& stats) {
  stats = ComputeCycleStats(history);

  WCHAR folder[MAX_PATH] = {};
  WCHAR path[MAX_PATH] = {};
  WCHAR tempPath[MAX_PATH] = {};
  // A path that does not fit is never written and never reported.
  if (!ProgramFolder(folder) || !JoinDevicePath(folder, DataFileName, path, MAX_PATH) ||
      !JoinDevicePath(folder, DataFileTempName, tempPath, MAX_PATH)) {
    return false;
  }
  const bool ok = WriteHistoryFileIn(folder, history);
  if (!ok) ReportFileNotWritten(path);
  return ok;
}
