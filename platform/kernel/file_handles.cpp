// CreateFile and the calls on an open file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/api/kernel.h"
#include "platform/kernel/device_path.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/file_object.h"
#include "platform/kernel/host_error.h"
#include "platform/kernel/host_file.h"

namespace kernel {

// Opens host files on behalf of CreateFile and serves the calls that read, write, size, seek, cut
// and flush them. CreateFile ends by handing the descriptor to a FileObject in the handle table;
// the other calls find that object by handle, and a failed lookup has already set the last error.
// The object owns the descriptor, so removing it from the table closes the file. The read and
// write position lives in the descriptor itself, shared by ReadFile, WriteFile, SetFilePointer and
// SetEndOfFile. Sharing rules are worked out by walking the table, so they cover only files opened
// through it.
FileObject::~FileObject() { close(fd_); }

// Counts an open without read or write access too, unlike SharingAllows, so a handle held just for
// a query still makes a move or delete of the file fail. The walk has no early exit, hence the
// flag.
bool IsFileOpen(dev_t device, ino_t inode) {
  bool open = false;
  ForEachObject([&](KernelObject& object) {
    if (object.Kind() == ObjectKind::File && static_cast<FileObject&>(object).IsSameFile(device, inode)) open = true;
  });
  return open;
}

namespace {

// Both ways: what the new open wants against what the old opens allow, and
// what the old opens do against what the new one allows. An open without
// read or write access (a query of size or attributes) neither takes nor
// grants anything.
bool SharingAllows(dev_t device, ino_t inode, DWORD access, DWORD share) {
  constexpr DWORD kDataAccess = GENERIC_READ | GENERIC_WRITE;
  if (!(access & kDataAccess)) return true;
  bool allowed = true;
  ForEachObject([&](KernelObject& object) {
    if (object.Kind() != ObjectKind::File) return;
    auto& other = static_cast<FileObject&>(object);
    if (!other.IsSameFile(device, inode) || !(other.access() & kDataAccess)) return;
    // For example, an old open reads and shares only reading. A new open that reads and shares
    // reading passes all four tests; one that asks to write fails the next test, because the old
    // share mode lacks FILE_SHARE_WRITE.
    if ((access & GENERIC_READ) && !(other.share() & FILE_SHARE_READ)) allowed = false;
    if ((access & GENERIC_WRITE) && !(other.share() & FILE_SHARE_WRITE)) allowed = false;
    if ((other.access() & GENERIC_READ) && !(share & FILE_SHARE_READ)) allowed = false;
    if ((other.access() & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) allowed = false;
  });
  return allowed;
}

int HostOpenFlags(DWORD access, bool truncates) {
  bool reads = (access & GENERIC_READ) != 0;
  // Truncating needs a writable descriptor even if the caller asked only to read: CREATE_ALWAYS
  // with GENERIC_READ gives O_RDWR. WriteFile still refuses such a handle, since CanWrite goes by
  // the requested access and not by these flags.
  bool writes = (access & GENERIC_WRITE) != 0 || truncates;
  int flags = 0;
  if (reads && writes) return flags | O_RDWR;
  if (writes) return flags | O_WRONLY;
  return flags | O_RDONLY;
}

HANDLE FailOpen(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace
}  // namespace kernel

using kernel::FileObject;

// The order of the steps matters: arguments and path are checked first, then the file is opened or
// made, then links and sharing are checked on the descriptor, and only then is old content cut.
// Each failure after the open must close the descriptor until FileObject takes it over. The
// unnamed parameters have no effect.
HANDLE CreateFile(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                  DWORD creationDisposition, DWORD, HANDLE) {
  // The range test works because the five dispositions are consecutive values from CREATE_NEW to
  // TRUNCATE_EXISTING.
  if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING) {
    return kernel::FailOpen(ERROR_INVALID_PARAMETER);
  }
  if (creationDisposition == TRUNCATE_EXISTING && !(desiredAccess & GENERIC_WRITE)) {
    return kernel::FailOpen(ERROR_INVALID_PARAMETER);
  }
  bool mayCreate = creationDisposition == CREATE_NEW || creationDisposition == CREATE_ALWAYS ||
                   creationDisposition == OPEN_ALWAYS;
  // A device whose folder is only looked at opens files for reading only.
  if (device::CurrentSettings().folderReadOnly && (mayCreate || (desiredAccess & GENERIC_WRITE))) {
    return kernel::FailOpen(ERROR_WRITE_PROTECT);
  }
  kernel::ResolvedPath path;
  // No error is set here; the last error stays as ResolveDevicePath left it.
  if (!kernel::ResolveDevicePath(fileName, path)) return INVALID_HANDLE_VALUE;
  if (!path.parentExists) return kernel::FailOpen(ERROR_PATH_NOT_FOUND);
  if (path.isRoot || path.isDirectory) return kernel::FailOpen(ERROR_ACCESS_DENIED);
  // A link is neither opened nor replaced: reading or truncating through it
  // would act on whatever it points to. A FIFO or device node is no file.
  struct stat entry;
  if (path.isLink || (lstat(path.host.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode))) {
    return kernel::FailOpen(ERROR_CANT_ACCESS_FILE);
  }

  bool truncates = creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING;
  int flags = kernel::HostOpenFlags(desiredAccess, truncates);
  int fd = -1;
  bool existed = false;
  // Open the existing file first, so the sharing check comes before any
  // truncation; create it only when it is not there.
  for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
    // CREATE_NEW skips straight to the exclusive create, so it can never open a file that is
    // already there.
    if (creationDisposition != CREATE_NEW) {
      fd = kernel::OpenRegularHostFile(path.host, flags);
      if (fd >= 0) {
        existed = true;
        break;
      }
      // Only a missing file may fall through to creation; any other failure ends the call.
      if (errno != ENOENT) return kernel::FailOpen(kernel::ErrorFromErrno(errno));
      if (!mayCreate) return kernel::FailOpen(ERROR_FILE_NOT_FOUND);
    }
    // O_EXCL makes success mean that this call made the file, which is what lets existed stay
    // false.
    fd = kernel::OpenRegularHostFile(path.host, flags | O_CREAT | O_EXCL);
    if (fd < 0 && errno == EEXIST) {
      if (creationDisposition == CREATE_NEW) return kernel::FailOpen(ERROR_FILE_EXISTS);
      continue;   // made by someone else in between: open it as existing
    }
    if (fd < 0) return kernel::FailOpen(kernel::ErrorFromErrno(errno));
  }
  // Reached when all four attempts lost the race: the file was missing at the open, yet present at
  // the create. The limit keeps a name that comes and goes from looping forever.
  if (fd < 0) return kernel::FailOpen(ERROR_ACCESS_DENIED);

  struct stat st;
  // Identity and link count come from the descriptor, not the path, so they describe the file
  // really opened even if the name has changed hands since.
  if (fstat(fd, &st) != 0) {
    close(fd);
    return kernel::FailOpen(ERROR_ACCESS_DENIED);
  }
  // A file with another name elsewhere (a hard link someone made) is not
  // written through this one: the write would land outside the device's
  // own files.
  if (existed && (flags & O_ACCMODE) != O_RDONLY && st.st_nlink > 1) {
    close(fd);
    return kernel::FailOpen(ERROR_ACCESS_DENIED);
  }
  // The new open is not in the table yet, so it is not compared with itself.
  if (!kernel::SharingAllows(st.st_dev, st.st_ino, desiredAccess, shareMode)) {
    close(fd);
    return kernel::FailOpen(ERROR_SHARING_VIOLATION);
  }
  // A file just created is already empty and needs no cut.
  if (existed && truncates && ftruncate(fd, 0) != 0) {
    // Taken before close, which may overwrite errno.
    DWORD error = kernel::ErrorFromErrno(errno);
    close(fd);
    return kernel::FailOpen(error);
  }
  DWORD access = desiredAccess & (GENERIC_READ | GENERIC_WRITE);
  DWORD share = shareMode & (FILE_SHARE_READ | FILE_SHARE_WRITE);
  HANDLE handle = kernel::AddObject(std::make_unique<FileObject>(fd, access, share, st.st_dev, st.st_ino));
  if (handle == nullptr) return INVALID_HANDLE_VALUE;   // the object closed the descriptor
  // Not a failure: the handle is valid, and the last error only tells the caller that the file was
  // there before. OPEN_EXISTING reports ERROR_SUCCESS instead.
  bool reportsExisting = existed && (creationDisposition == OPEN_ALWAYS || creationDisposition == CREATE_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  // Cleared before any check, so a refused call reports 0 bytes and not a stale count.
  if (bytesRead != nullptr) *bytesRead = 0;
  auto* object = kernel::LookupObjectOf<FileObject>(file);
  if (object == nullptr) return FALSE;
  if (overlapped != nullptr || (buffer == nullptr && bytesToRead > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!object->CanRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  auto* out = static_cast<BYTE*>(buffer);
  DWORD total = 0;
  // One read may return less than asked, so the loop goes on until the request is filled or the
  // file ends. Asking for 100 bytes with 30 left gives 30, then 0, and the call succeeds with 30.
  // A request for 0 bytes succeeds at once.
  while (total < bytesToRead) {
    ssize_t n = read(object->fd(), out + total, bytesToRead - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Bytes read before the error are in the buffer and the position has passed them, so the
      // count is reported even on failure.
      if (bytesRead != nullptr) *bytesRead = total;
      // ErrorFromErrno turns EIO into a write fault, which would mislead a reader.
      SetLastError(kernel::ErrorFromErrno(errno) == ERROR_WRITE_FAULT ? ERROR_READ_FAULT : kernel::ErrorFromErrno(errno));
      return FALSE;
    }
    if (n == 0) break;   // end of file: success with fewer bytes
    total += static_cast<DWORD>(n);
  }
  if (bytesRead != nullptr) *bytesRead = total;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  if (bytesWritten != nullptr) *bytesWritten = 0;
  auto* object = kernel::LookupObjectOf<FileObject>(file);
  if (object == nullptr) return FALSE;
  if (overlapped != nullptr || (buffer == nullptr && bytesToWrite > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!object->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const auto* in = static_cast<const BYTE*>(buffer);
  DWORD total = 0;
  while (total < bytesToWrite) {
    ssize_t n = write(object->fd(), in + total, bytesToWrite - total);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno and would repeat endlessly, so it counts as a full disk. As
    // in ReadFile, the partial count is still reported.
    if (n <= 0) {
      if (bytesWritten != nullptr) *bytesWritten = total;
      SetLastError(n == 0 ? ERROR_DISK_FULL : kernel::ErrorFromErrno(errno));
      return FALSE;
    }
    total += static_cast<DWORD>(n);
  }
  if (bytesWritten != nullptr) *bytesWritten = total;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  auto* object = kernel::LookupObjectOf<FileObject>(file);
  struct stat st;
  if (object == nullptr || fstat(object->fd(), &st) != 0) {
    // A failed lookup has set its own error; only a failed fstat has an errno to translate.
    if (object != nullptr) kernel::FailFromErrno();
    return INVALID_FILE_SIZE;
  }
  auto size = static_cast<std::uint64_t>(st.st_size);
  // A size of 5 GiB, 0x140000000, gives 1 here and returns 0x40000000.
  if (fileSizeHigh != nullptr) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  // A file of 4294967295 bytes returns the same value as INVALID_FILE_SIZE; the cleared last error
  // tells the two apart.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFF);
}

DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod) {
  auto* object = kernel::LookupObjectOf<FileObject>(file);
  if (object == nullptr) return INVALID_SET_FILE_POINTER;
  // Without a high part the distance is signed 32-bit, so -16 moves back 16 bytes.
  std::int64_t distance = distanceToMove;
  if (distanceToMoveHigh != nullptr) {
    // The low part goes through DWORD so that its top bit is not spread over the high half: high 0
    // with low 0x80000000 means 2 GiB forward. High -1 with low 0xFFFFFFF0 means -16.
    distance = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceToMoveHigh)) << 32) |
                                         static_cast<DWORD>(distanceToMove));
  }
  int whence = moveMethod == FILE_BEGIN ? SEEK_SET : moveMethod == FILE_CURRENT ? SEEK_CUR : moveMethod == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // Each origin becomes an absolute base, so a negative target can be told from other errors. From
  // the end of a 100-byte file, -10 gives 90, while -101 gives -1 and ERROR_NEGATIVE_SEEK.
  off_t base = whence == SEEK_SET ? 0 : lseek(object->fd(), 0, whence);
  if (base < 0 || static_cast<std::int64_t>(base) + distance < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  off_t position = lseek(object->fd(), static_cast<off_t>(base + distance), SEEK_SET);
  if (position < 0) {
    kernel::FailFromErrno();
    return INVALID_SET_FILE_POINTER;
  }
  auto result = static_cast<std::uint64_t>(position);
  // Written only on success; it carries the distance in and the position out.
  if (distanceToMoveHigh != nullptr) *distanceToMoveHigh = static_cast<LONG>(result >> 32);
  // A low part of 0xFFFFFFFF is a real position when the last error is 0.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(result & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE file) {
  auto* object = kernel::LookupObjectOf<FileObject>(file);
  if (object == nullptr) return FALSE;
  if (!object->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  off_t position = lseek(object->fd(), 0, SEEK_CUR);
  // A position past the end grows the file, and the gap reads as zeros.
  if (position < 0 || ftruncate(object->fd(), position) != 0) return kernel::FailFromErrno();
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  auto* object = kernel::LookupObjectOf<FileObject>(file);
  if (object == nullptr) return FALSE;
  if (!object->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (fsync(object->fd()) != 0) return kernel::FailFromErrno();
  return TRUE;
}
