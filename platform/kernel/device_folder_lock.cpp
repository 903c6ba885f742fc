#include "platform/kernel/device_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kernel {
namespace {

// The holder's process id and name as written in the lock file; 0 and
// empty when unreadable. The name is kept to printable letters so a planted
// file cannot put control characters on the terminal.
void ReadHolder(int fd, long& pid, std::string& name) {
  pid = 0;
  name.clear();
  char text[64] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || value <= 0) return;
  pid = value;
  if (*end == ' ') ++end;
  for (; *end != 0 && *end != '\n' && name.size() < 32; ++end) {
    const char c = *end;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      name += c;
    }
  }
}

void WriteHolder(int fd, const std::string& holderName) {
  const std::string text = std::to_string(static_cast<long>(getpid())) + " " + holderName + "\n";
  if (ftruncate(fd, 0) != 0) return;
  // Only informative: a failed write leaves the refusal without a process id.
  [[maybe_unused]] const ssize_t written = pwrite(fd, text.data(), text.size(), 0);
}

}  // namespace

DeviceFolderLock::~DeviceFolderLock() { Release(); }

FolderLockStatus DeviceFolderLock::Acquire(const std::string& hostFolder, const std::string& holderName) {
  Release();
  m_holderPid = 0;
  m_holderName.clear();
  m_error.clear();
  const std::string path = hostFolder + "/" + kDeviceLockFile;
  // O_NOFOLLOW: a link planted under the lock's name must not make the
  // device create or truncate a file elsewhere.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    m_error = path + ": " + std::strerror(errno);
    return FolderLockStatus::Failed;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    m_error = path + ": not a regular file";
    close(fd);
    return FolderLockStatus::Failed;
  }
  int result = 0;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      ReadHolder(fd, m_holderPid, m_holderName);
      close(fd);
      return FolderLockStatus::InUse;
    }
    m_error = path + ": " + std::strerror(error);
    close(fd);
    return FolderLockStatus::Failed;
  }
  WriteHolder(fd, holderName);
  m_fd = fd;
  return FolderLockStatus::Held;
}

void DeviceFolderLock::Release() {
  if (m_fd < 0) return;
  // Closing the file lets the lock go; the file itself stays, so a waiting
  // opener never locks a file that is about to be unlinked.
  close(m_fd);
  m_fd = -1;
}

std::string FolderInUseText(const std::string& hostFolder, const DeviceFolderLock& refused) {
  const std::string holder = refused.HolderName().empty() ? std::string("another program") : refused.HolderName();
  std::string text = "the device folder " + hostFolder + " is in use by " + holder;
  if (refused.HolderPid() > 0) text += " (process " + std::to_string(refused.HolderPid()) + ")";
  return text;
}

}  // namespace kernel
