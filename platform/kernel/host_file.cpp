#include "platform/kernel/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kernel {
namespace {

int CloseKeepingErrno(int fd) {
  int error = errno;
  close(fd);
  errno = error;
  return -1;
}

}  // namespace

int OpenRegularHostFile(const std::string& hostPath, int flags) {
  // Looked at before the open, so a device node is never opened at all (an
  // open alone can act on some devices).
  struct stat st;
  if (lstat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISLNK(st.st_mode) ? ELOOP : EPERM;
    return -1;
  }
  // Without blocking: a FIFO put in place between the look and the open
  // must not hang the device; it is refused by the check below.
  int fd = open(hostPath.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kPrivateFileMode);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EPERM;
    return -1;
  }
  // The umask may have taken bits away; a file of ours is exactly private.
  if ((flags & O_CREAT) && (flags & O_EXCL) && fchmod(fd, kPrivateFileMode) != 0) return CloseKeepingErrno(fd);
  int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return CloseKeepingErrno(fd);
  return fd;
}

int CreateFreshHostFile(const std::string& hostPath) {
  if (unlink(hostPath.c_str()) != 0 && errno != ENOENT) return -1;
  return OpenRegularHostFile(hostPath, O_WRONLY | O_CREAT | O_EXCL);
}

void SyncFolderOf(const std::string& hostPath) {
  std::string::size_type slash = hostPath.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

bool ReplaceHostFile(const std::string& hostPath, const std::string& temporaryPath, std::string_view text,
                     void (*beforeRename)()) {
  int fd = CreateFreshHostFile(temporaryPath);
  if (fd < 0) return false;
  bool written = WriteAllToHostFile(fd, text) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && beforeRename != nullptr) beforeRename();
  if (!written || rename(temporaryPath.c_str(), hostPath.c_str()) != 0) {
    if (written) error = errno;
    unlink(temporaryPath.c_str());
    errno = error;
    return false;
  }
  SyncFolderOf(hostPath);
  return true;
}

std::string SetAsideHostFile(const std::string& hostPath, const std::string& asideBase) {
  constexpr int kMaxTries = 1000;
  for (int n = 0; n < kMaxTries; ++n) {
    std::string aside = n == 0 ? asideBase : asideBase + "." + std::to_string(n);
    int result = renameat2(AT_FDCWD, hostPath.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL) {
      // A file system without the flag: look, then rename.
      struct stat st;
      if (lstat(aside.c_str(), &st) == 0) continue;
      result = rename(hostPath.c_str(), aside.c_str());
    }
    if (result == 0) {
      SyncFolderOf(aside);
      return aside;
    }
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

bool ReadRegularHostFile(const std::string& hostPath, std::string& text, std::size_t maxBytes) {
  text.clear();
  int fd = OpenRegularHostFile(hostPath, O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    CloseKeepingErrno(fd);
    return false;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    close(fd);
    errno = EFBIG;
    return false;
  }
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // The file may grow while it is read: the bound holds all the same.
    if (n > 0 && text.size() + static_cast<std::size_t>(n) > maxBytes) {
      n = -1;
      errno = EFBIG;
    }
    if (n <= 0) {
      int error = errno;
      close(fd);
      errno = error;
      return n == 0;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

bool WriteAllToHostFile(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace kernel
