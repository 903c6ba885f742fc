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

}  // namespace kernel
