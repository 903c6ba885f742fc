#include "platform/kernel/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/api/kernel.h"
#include "platform/kernel/device_path.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/registry_hive_format.h"
#include "platform/kernel/services.h"

namespace kernel {
namespace {

void (*g_commitHook)() = nullptr;

// The device folder as the device-path layer sees it (links resolved, so
// the hive's name is its last component); empty when none is configured.
std::string HiveFolder() {
  if (device::CurrentSettings().deviceFolder.empty()) return {};
  std::string root = DeviceRootHostPath();
  // A configured folder that does not exist yet holds no hive.
  return root.empty() ? device::CurrentSettings().deviceFolder : root;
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
  HiveRoots roots;
  std::string error;
  HiveParse verdict = HiveParse::Malformed;
  // Only a regular file is read: a link is not followed, and a FIFO or
  // device node under the hive's name is refused before it could block.
  if (!ReadRegularHostFile(path, text)) {
    if (errno == ENOENT) return MakeEmptyHive();
    error = errno == ELOOP || errno == EPERM ? "not a regular file" : std::strerror(errno);
  } else {
    verdict = ParseHive(text, roots, error);
    if (verdict == HiveParse::Read) return roots;
  }
  // The rename acts on the entry itself, also when it is a link or a FIFO.
  bool refused = verdict == HiveParse::BeyondLimits;
  std::string aside = path + (refused ? ".rejected" : ".corrupt");
  bool kept = rename(path.c_str(), aside.c_str()) == 0;
  std::fprintf(stderr, "pocketpc: registry hive %s %s (%s); %s; the registry starts empty\n", path.c_str(),
               refused ? "is refused" : "cannot be read", error.c_str(),
               kept ? ("kept aside as " + aside).c_str() : "it could not be moved aside");
  return MakeEmptyHive();
}

bool SaveHiveToDisk(const HiveRoots& roots) {
  std::string folder = HiveFolder();
  if (folder.empty()) return true;
  std::string path = folder + "/" + kRegistryHiveFile;
  std::string temporary = path + ".tmp";
  std::string text = FormatHive(roots);
  int fd = CreateFreshHostFile(temporary);
  if (fd < 0) return false;
  bool written = WriteAllToHostFile(fd, text) && fsync(fd) == 0;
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
