#include "platform/kernel/registry_store.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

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

std::string HivePath(const std::string& folder) { return folder + "/" + kRegistryHiveFile; }

}  // namespace

void SetHiveCommitHookForTests(void (*hook)()) { g_commitHook = hook; }

HiveRead ReadHiveFile(const std::string& hostPath, HiveRoots& roots, std::string& problem) {
  roots = MakeEmptyHive();
  problem.clear();
  std::string text;
  // Only a regular file is read, and only when its size could be ours: a
  // link is not followed, a FIFO or device node does not block the boot,
  // and a huge file costs no time.
  if (!ReadRegularHostFile(hostPath, text, kMaxHiveBytes)) {
    switch (errno) {
      case ENOENT:
        return HiveRead::Missing;
      case ELOOP:
      case EPERM:
        problem = "not a regular file";
        return HiveRead::NotRegular;
      case EFBIG:
        problem = "larger than " + std::to_string(kMaxHiveBytes >> 20) + " MiB, more than the device ever writes";
        return HiveRead::TooLarge;
      default:
        problem = std::strerror(errno);
        return HiveRead::ReadError;
    }
  }
  switch (ParseHive(text, roots, problem)) {
    case HiveParse::Read:
      return HiveRead::Read;
    case HiveParse::BeyondLimits:
      return HiveRead::BeyondLimits;
    case HiveParse::Malformed:
      break;
  }
  return HiveRead::Malformed;
}

LoadedHive LoadHiveFromDisk() {
  LoadedHive loaded;
  loaded.roots = MakeEmptyHive();
  std::string folder = HiveFolder();
  if (folder.empty()) return loaded;
  const bool lookOnly = device::CurrentSettings().folderReadOnly;
  std::string path = HivePath(folder);
  // A temporary hive is never read: one left by a crash is only in the way.
  if (!lookOnly) unlink((path + ".tmp").c_str());
  loaded.verdict = ReadHiveFile(path, loaded.roots, loaded.problem);
  std::string action;
  switch (loaded.verdict) {
    case HiveRead::Read:
    case HiveRead::Missing:
      return loaded;
    case HiveRead::NotRegular:
      action = "it is left alone and the next change replaces it";
      break;
    case HiveRead::ReadError:
      // Perhaps a passing fault: the settings are still on disk, and no
      // save may replace them with the empty registry.
      loaded.mayReplace = false;
      action = "it is left as it is and no change is saved over it";
      break;
    case HiveRead::TooLarge:
    case HiveRead::Malformed:
    case HiveRead::BeyondLimits: {
      if (lookOnly) {
        loaded.mayReplace = false;
        break;
      }
      const bool refused = loaded.verdict != HiveRead::Malformed;
      std::string aside = SetAsideHostFile(path, path + (refused ? ".rejected" : ".corrupt"));
      loaded.mayReplace = !aside.empty();
      action = aside.empty() ? "it could not be moved aside, and no change is saved over it" : "kept aside as " + aside;
      break;
    }
  }
  if (!lookOnly) {
    std::fprintf(stderr, "%s: registry hive %s cannot be used (%s); %s; the registry starts empty\n",
                 program_invocation_short_name, path.c_str(), loaded.problem.c_str(), action.c_str());
  }
  return loaded;
}

bool SaveHiveToDisk(const HiveRoots& roots) {
  std::string folder = HiveFolder();
  if (folder.empty()) return true;
  if (device::CurrentSettings().folderReadOnly) {
    errno = EROFS;
    return false;
  }
  std::string text = FormatHive(roots);
  if (text.size() > kMaxHiveBytes) {
    errno = EFBIG;
    return false;
  }
  std::string path = HivePath(folder);
  return ReplaceHostFile(path, path + ".tmp", text, g_commitHook);
}

}  // namespace kernel
