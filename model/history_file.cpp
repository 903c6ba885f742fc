/*
 * Turns the data file's bytes into a history and back. ReadHistoryFile measures the file, turns it
 * away by size, reads its whole entries and closes it before DecodeHistoryBytes checks them. The
 * byte counts it hands back let a caller notice a short read even when the status is InvalidEntry.
 * SaveMayReplace later judges such a status for the save.
 */
#include "model/history_file.h"

#include "platform/api/kernel.h"

HistoryFileStatus DecodeHistoryBytes(const BYTE* data, DWORD bytesRead, DWORD fileSize, CycleHistory& out) {
  const DWORD wholeBytes = fileSize & ~DWORD{1};
  // Of a 7-byte file 6 bytes count; if 5 arrive, two entries are kept, the half entry is dropped
  // and the answer is ShortRead.
  const DWORD arrived = bytesRead < wholeBytes ? bytesRead : wholeBytes;
  const int count = static_cast<int>(arrived / 2);
  if (!out.SetSize(count)) {
    out.SetSize(0);
    return HistoryFileStatus::NoMemory;
  }
  for (int k = 0; k < count; ++k) {
    const DayNumber entry = static_cast<DayNumber>(data[2 * k] | (data[2 * k + 1] << 8));
    // This return comes before the ShortRead test, so a bad entry outranks a short read.
    if (!IsAcceptedEntry(entry)) {
      out.SetSize(0);
      return HistoryFileStatus::InvalidEntry;
    }
    out[k] = entry;
  }
  SortAndUniqueHistory(out);
  return arrived < wholeBytes ? HistoryFileStatus::ShortRead : HistoryFileStatus::Loaded;
}

bool SaveMayReplace(HistoryFileStatus loaded) {
  return loaded != HistoryFileStatus::Unreadable && loaded != HistoryFileStatus::ShortRead &&
         loaded != HistoryFileStatus::NoMemory;
}

void EncodeHistoryBytes(const CycleHistory& history, BYTE* out) {
  for (int k = 0; k < history.GetSize(); ++k) {
    out[2 * k] = static_cast<BYTE>(history[k] & 0xFF);
    out[2 * k + 1] = static_cast<BYTE>(history[k] >> 8);
  }
}

HistoryFileStatus ReadHistoryFile(LPCWSTR path, CycleHistory& out, DWORD& bytesRead, DWORD& fileSize) {
  out.SetSize(0);
  bytesRead = 0;
  fileSize = 0;
  if (path == nullptr) return HistoryFileStatus::NoPath;

  // Share mode 0 makes the open fail while another handle holds the file; that error is not listed
  // below, so it ends as Unreadable.
  HANDLE file = CreateFile(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_CANT_ACCESS_FILE) {
      return HistoryFileStatus::NotOpened;
    }
    const DWORD attributes = GetFileAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return HistoryFileStatus::NotOpened;
    }
    return HistoryFileStatus::Unreadable;
  }
  DWORD sizeHigh = 0;
  const DWORD size = GetFileSize(file, &sizeHigh);
  // INVALID_FILE_SIZE can also be the low half of a real size, so only the last error tells a
  // failure.
  if (size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
    CloseHandle(file);
    return HistoryFileStatus::Unreadable;
  }
  fileSize = sizeHigh != 0 ? INVALID_FILE_SIZE : size;
  if (sizeHigh != 0 || size / 2 > MaxDataFileEntries) {
    CloseHandle(file);
    return HistoryFileStatus::TooLarge;
  }

  const DWORD wanted = size & ~DWORD{1};
  GrowableArray<BYTE> bytes;
  // SetSize takes an int, hence the upper bound. An empty file skips it, reads nothing and decodes
  // to an empty history as Loaded.
  if (wanted > 0x7FFFFFFE || (wanted > 0 && !bytes.SetSize(static_cast<int>(wanted)))) {
    CloseHandle(file);
    return HistoryFileStatus::NoMemory;
  }
  // Read until the whole entries are in or the file gives no more: one read
  // normally brings everything, and anything less is a short read.
  DWORD total = 0;
  while (total < static_cast<DWORD>(bytes.GetSize())) {
    DWORD got = 0;
    // A successful read of 0 bytes means end of file; without that test the loop would never end.
    if (!ReadFile(file, bytes.GetData() + total, bytes.GetSize() - total, &got, nullptr) || got == 0) break;
    total += got;
  }
  CloseHandle(file);
  bytesRead = total;
  return DecodeHistoryBytes(bytes.GetData(), total, size, out);
}
