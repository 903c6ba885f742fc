#include "platform/kernel/device_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/host_file.h"

namespace kernel {
namespace {

// The holder's process id and name as written in the lock file; 0 and
// empty when unreadable. The name is kept to printable letters so a planted
// file cannot put control characters on the terminal.
void ReadHolder(const std::string& path, long& pid, std::string& name) {
  pid = 0;
  name.clear();
  std::string text;
  // Only a small regular file is read: a planted FIFO or a huge file is
  // not waited on.
  if (!ReadRegularHostFile(path, text, 64)) return;
  const char* start = text.c_str();
  char* end = nullptr;
  const long value = std::strtol(start, &end, 10);
  if (end == start || value <= 0) return;
  pid = value;
  if (*end == ' ') ++end;
  for (; *end != 0 && *end != '\n' && name.size() < 32; ++end) {
    const char c = *end;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      name += c;
    }
  }
}

void WriteHolder(const std::string& path, const std::string& holderName) {
  const std::string text = std::to_string(static_cast<long>(getpid())) + " " + holderName + "\n";
  // Only informative: a failed write leaves the refusal without a process id.
  const int fd = CreateFreshHostFile(path);
  if (fd < 0) return;
  WriteAllToHostFile(fd, text);
  close(fd);
}

}  // namespace

DeviceFolderLock::~DeviceFolderLock() { Release(); }

FolderLockStatus DeviceFolderLock::Acquire(const std::string& hostFolder, const std::string& holderName) {
  Release();
  m_holderPid = 0;
  m_holderName.clear();
  m_error.clear();
  const std::string path = hostFolder + "/" + kDeviceLockFile;
  const int fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    m_error = hostFolder + ": " + std::strerror(errno);
    return FolderLockStatus::Failed;
  }
  int result = 0;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) {
      ReadHolder(path, m_holderPid, m_holderName);
      return FolderLockStatus::InUse;
    }
    m_error = hostFolder + ": " + std::strerror(error);
    return FolderLockStatus::Failed;
  }
  WriteHolder(path, holderName);
  m_fd = fd;
  return FolderLockStatus::Held;
}

void DeviceFolderLock::Release() {
  if (m_fd < 0) return;
  // Closing the folder lets the lock go; the holder's note stays, to be
  // written anew by the next holder.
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
