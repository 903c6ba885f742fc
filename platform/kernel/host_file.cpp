#include "platform/kernel/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kernel {

int OpenRegularHostFile(const std::string& hostPath, int flags, mode_t mode) {
  // Looked at before the open, so a device node is never opened at all (an
  // open alone can act on some devices).
  struct stat st;
  if (lstat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISLNK(st.st_mode) ? ELOOP : EPERM;
    return -1;
  }
  // Without blocking: a FIFO put in place between the look and the open
  // must not hang the device; it is refused by the check below.
  int fd = open(hostPath.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EPERM;
    return -1;
  }
  int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int CreateFreshHostFile(const std::string& hostPath) {
  if (unlink(hostPath.c_str()) != 0 && errno != ENOENT) return -1;
  return OpenRegularHostFile(hostPath, O_WRONLY | O_CREAT | O_EXCL, 0666);
}

bool ReadRegularHostFile(const std::string& hostPath, std::string& text, std::size_t maxBytes) {
  text.clear();
  int fd = OpenRegularHostFile(hostPath, O_RDONLY);
  if (fd < 0) return false;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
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
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace kernel
