#include "platform/kernel/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/registry_hive_format.h"

namespace kernel {
namespace {

void (*g_commitHook)() = nullptr;

std::string HiveFolder() { return device::CurrentSettings().deviceFolder; }

bool ReadWholeFile(const std::string& path, std::string& text, bool& missing) {
  missing = false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    return false;
  }
  text.clear();
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return true;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

void SetHiveCommitHookForTests(void (*hook)()) { g_commitHook = hook; }

HiveRoots LoadHiveFromDisk() {
  std::string folder = HiveFolder();
  if (folder.empty()) return MakeEmptyHive();
  std::string path = folder + "/" + kRegistryHiveFile;
  std::string text;
  bool missing = false;
  HiveRoots roots;
  std::string error;
  if (!ReadWholeFile(path, text, missing)) {
    if (missing) return MakeEmptyHive();
    error = std::strerror(errno);
  } else if (ParseHive(text, roots, error)) {
    return roots;
  }
  std::string aside = path + ".corrupt";
  bool kept = rename(path.c_str(), aside.c_str()) == 0;
  std::fprintf(stderr, "pocketpc: registry hive %s cannot be read (%s); %s; the registry starts empty\n",
               path.c_str(), error.c_str(), kept ? ("kept aside as " + aside).c_str() : "it could not be moved aside");
  return MakeEmptyHive();
}

bool SaveHiveToDisk(const HiveRoots& roots) {
  std::string folder = HiveFolder();
  if (folder.empty()) return true;
  std::string path = folder + "/" + kRegistryHiveFile;
  std::string temporary = path + ".tmp";
  std::string text = FormatHive(roots);
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  bool written = WriteAll(fd, text) && fsync(fd) == 0;
  if (close(fd) != 0) written = false;
  if (!written) {
    unlink(temporary.c_str());
    return false;
  }
  if (g_commitHook != nullptr) g_commitHook();
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace kernel
