// Operations on files by name: move, delete, attributes, folders.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/api/kernel.h"
#include "platform/kernel/device_path.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/file_object.h"
#include "platform/kernel/host_error.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/wide_text.h"

namespace kernel {
namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The entry itself: a link is never open, whatever it points to.
bool IsOpenInDevice(const std::string& hostPath) {
  struct stat st;
  return lstat(hostPath.c_str(), &st) == 0 && IsFileOpen(st.st_dev, st.st_ino);
}

// The read-only attribute is the host file's missing owner write bit. It is
// tested here rather than left to the host, which lets its administrator
// replace any file.
bool IsReadOnly(const std::string& hostPath) {
  struct stat st;
  return lstat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

bool SameHostEntry(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return lstat(a.c_str(), &sa) == 0 && lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A device whose folder is only looked at changes nothing in it.
bool FolderIsReadOnly() {
  if (!device::CurrentSettings().folderReadOnly) return false;
  SetLastError(ERROR_WRITE_PROTECT);
  return true;
}

}  // namespace
}  // namespace kernel

BOOL MoveFileEx(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags) {
  if (kernel::FolderIsReadOnly()) return FALSE;
  kernel::ResolvedPath from, to;
  if (!kernel::ResolveDevicePath(existingFileName, from) || !kernel::ResolveDevicePath(newFileName, to)) return FALSE;
  if (from.isRoot || to.isRoot) return kernel::Fail(ERROR_ACCESS_DENIED);
  if (!from.exists) return kernel::Fail(from.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
  if (!to.parentExists) return kernel::Fail(ERROR_PATH_NOT_FOUND);
  if (kernel::IsOpenInDevice(from.host)) return kernel::Fail(ERROR_SHARING_VIOLATION);
  // A new name that differs only in case names the same entry: a rename.
  bool sameEntry = to.exists && kernel::SameHostEntry(from.host, to.host);
  std::string target = to.host;
  if (sameEntry) {
    // Keep the case the caller gave for the last component.
    std::u16string_view given(newFileName);
    std::size_t cut = given.find_last_of(u"\\/");
    if (cut != std::u16string_view::npos) given = given.substr(cut + 1);
    std::string leaf;
    kernel::Utf16ToUtf8(given, leaf);
    target = to.host.substr(0, to.host.find_last_of('/') + 1) + leaf;
  } else if (to.exists) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return kernel::Fail(ERROR_ALREADY_EXISTS);
    if (to.isDirectory) return kernel::Fail(ERROR_ACCESS_DENIED);
    // As on the device, a read-only file is never replaced.
    if (kernel::IsReadOnly(to.host)) return kernel::Fail(ERROR_ACCESS_DENIED);
    if (kernel::IsOpenInDevice(to.host)) return kernel::Fail(ERROR_SHARING_VIOLATION);
  }
  int result;
  if (flags & MOVEFILE_REPLACE_EXISTING || sameEntry) {
    result = rename(from.host.c_str(), target.c_str());
  } else {
    // Never replace a file that appeared since the check above.
    result = renameat2(AT_FDCWD, from.host.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (result != 0 && errno == EEXIST) return kernel::Fail(ERROR_ALREADY_EXISTS);
    if (result != 0 && errno == EINVAL) result = rename(from.host.c_str(), target.c_str());
  }
  if (result != 0) return kernel::FailFromErrno();
  kernel::SyncFolderOf(target);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL MoveFile(LPCWSTR existingFileName, LPCWSTR newFileName) { return MoveFileEx(existingFileName, newFileName, 0); }

BOOL DeleteFile(LPCWSTR fileName) {
  if (kernel::FolderIsReadOnly()) return FALSE;
  kernel::ResolvedPath path;
  if (!kernel::ResolveDevicePath(fileName, path)) return FALSE;
  if (!path.exists) return kernel::Fail(path.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
  if (path.isDirectory) return kernel::Fail(ERROR_ACCESS_DENIED);
  if (kernel::IsOpenInDevice(path.host)) return kernel::Fail(ERROR_SHARING_VIOLATION);
  if (unlink(path.host.c_str()) != 0) return kernel::FailFromErrno();
  return TRUE;
}

DWORD GetFileAttributes(LPCWSTR fileName) {
  kernel::ResolvedPath path;
  if (!kernel::ResolveDevicePath(fileName, path)) return INVALID_FILE_ATTRIBUTES;
  // Of the entry itself: a link's target, perhaps outside the device
  // folder, is not looked at.
  struct stat st;
  if (!path.exists || lstat(path.host.c_str(), &st) != 0) {
    SetLastError(path.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

BOOL CreateDirectory(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
  if (kernel::FolderIsReadOnly()) return FALSE;
  kernel::ResolvedPath path;
  if (!kernel::ResolveDevicePath(pathName, path)) return FALSE;
  if (path.exists) return kernel::Fail(ERROR_ALREADY_EXISTS);
  if (!path.parentExists) return kernel::Fail(ERROR_PATH_NOT_FOUND);
  if (mkdir(path.host.c_str(), kernel::kPrivateFolderMode) != 0) {
    return kernel::Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : kernel::ErrorFromErrno(errno));
  }
  // Private whatever the umask; one that took the owner's bits would even
  // keep the device from writing into its own folder.
  chmod(path.host.c_str(), kernel::kPrivateFolderMode);
  return TRUE;
}

BOOL RemoveDirectory(LPCWSTR pathName) {
  if (kernel::FolderIsReadOnly()) return FALSE;
  kernel::ResolvedPath path;
  if (!kernel::ResolveDevicePath(pathName, path)) return FALSE;
  if (path.isRoot) return kernel::Fail(ERROR_ACCESS_DENIED);
  if (!path.exists) return kernel::Fail(path.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
  if (!path.isDirectory) return kernel::Fail(ERROR_PATH_NOT_FOUND);
  if (rmdir(path.host.c_str()) != 0) return kernel::FailFromErrno();
  return TRUE;
}
