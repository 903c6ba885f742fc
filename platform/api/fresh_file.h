// WriteFreshFile: the one way a program, the shell's installer or the data
// tool writes a file of the device. The bytes go to a temporary name of the
// writer's own: whatever holds it is removed first (a copy cut short by a
// crash, a planted link, hard link or FIFO), the file is made anew
// (CREATE_NEW: never an existing file, never through a link), written,
// flushed to storage and closed. The caller then renames it into place with
// MoveFileEx, so a crash leaves the old file or the new one.
//
//   if (WriteFreshFile(tempPath, [&](auto write) { return write(bytes, size); }))
//     MoveFileEx(tempPath, path, MOVEFILE_REPLACE_EXISTING);
//
// `fill` hands out the bytes chunk by chunk through its callback (which
// answers false once a write failed) and says whether it could give them
// all. On any failure the temporary file is removed and FALSE returns, with
// the last error of the step that failed. Header only, over the file calls.
#pragma once

#include "platform/api/kernel.h"

template <typename Fill>
BOOL WriteFreshFile(LPCWSTR temporaryPath, Fill fill) {
  DeleteFile(temporaryPath);
  HANDLE file = CreateFile(temporaryPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  bool written = true;
  DWORD error = ERROR_SUCCESS;
  const bool given = fill([&](const void* bytes, DWORD size) {
    DWORD done = 0;
    if (written && size > 0 && !(WriteFile(file, bytes, size, &done, nullptr) && done == size)) {
      written = false;
      error = GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
    }
    return written;
  });
  if (written && !given) error = ERROR_READ_FAULT;
  bool ok = given && written;
  if (ok && !FlushFileBuffers(file)) {
    ok = false;
    error = GetLastError();
  }
  if (!CloseHandle(file) && ok) {
    ok = false;
    error = GetLastError();
  }
  if (ok) return TRUE;
  DeleteFile(temporaryPath);
  SetLastError(error);
  return FALSE;
}
