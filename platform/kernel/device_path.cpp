/*
 * Turns a device path into a host path by walking its components down from the resolved root
 * folder. The text is first split and its dots settled without the disk; then each component is
 * looked up on the host, and the host path and the device path with real names grow side by side.
 * Once a component is missing, the rest are appended as given. A path that cannot be resolved is
 * refused with the last error set.
 */
#include "platform/kernel/device_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"
#include "platform/kernel/wide_text.h"

namespace kernel {
namespace {

constexpr std::size_t kMaxHostNameBytes = 255;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Characters no device file name may hold.
bool IsForbiddenInName(char16_t c) {
  return c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' || c == u'*';
}

// Splits into components, taking "." and ".." apart; false when ".." would
// climb above the root or a component is malformed.
bool SplitComponents(std::u16string_view path, std::vector<std::u16string>& parts) {
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    std::size_t start = i;
    while (i < path.size() && !IsSeparator(path[i])) ++i;
    std::u16string_view part = path.substr(start, i - start);
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      // A ".." at the root is refused, not ignored: "\A\..\..\B" fails at its second "..", because
      // the first has already emptied parts.
      if (parts.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
      }
      parts.pop_back();
      continue;
    }
    for (char16_t c : part) {
      if (IsForbiddenInName(c)) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
      }
    }
    parts.emplace_back(part);
  }
  return true;
}

// The real name of `name` inside hostDir: the exact entry when it exists,
// else the first entry equal without regard to case; empty when none.
std::string FindEntry(const std::string& hostDir, const std::string& name, std::u16string_view wideName) {
  struct stat st;
  // An exact match wins and saves reading the folder. lstat is used so that a dangling link counts
  // as an entry too.
  if (lstat((hostDir + "/" + name).c_str(), &st) == 0) return name;
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (dirent* entry = readdir(dir)) {
    std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    if (EqualsNoCase(Utf8ToUtf16(entryName), wideName)) {
      found = entryName;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

std::string DeviceRootHostPath() {
  const std::string& folder = device::CurrentSettings().deviceFolder;
  char resolved[PATH_MAX];
  if (folder.empty() || realpath(folder.c_str(), resolved) == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return {};
  }
  return resolved;
}

bool IsInsideRoot(const std::string& root, const std::string& hostPath) {
  if (hostPath == root) return true;
  // The root "/" already ends in the separator, so the test below would look for a slash one
  // character too far.
  if (root == "/") return true;
  // The character after the prefix must be a slash, or "/data/dev2" would pass as lying inside
  // "/data/dev".
  return hostPath.size() > root.size() && hostPath.compare(0, root.size(), root) == 0 && hostPath[root.size()] == '/';
}

bool ResolveDevicePath(LPCWSTR devicePath, ResolvedPath& out) {
  out = ResolvedPath{};
  if (devicePath == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::u16string_view path(devicePath, WideLength(devicePath));
  if (path.size() >= MAX_PATH) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  std::vector<std::u16string> parts;
  if (!SplitComponents(path, parts)) return false;
  std::string root = DeviceRootHostPath();
  if (root.empty()) return false;

  std::string dir = root;
  // These values describe the root itself and are the answer when no component is left, as for "\"
  // or "\A\..". Inside the loop they speak of the path walked so far.
  out.parentExists = true;
  out.exists = true;
  out.isDirectory = true;
  out.isRoot = parts.empty();
  for (std::size_t k = 0; k < parts.size(); ++k) {
    std::string name;
    if (!Utf16ToUtf8(parts[k], name) || name.size() > kMaxHostNameBytes) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
    bool last = k + 1 == parts.size();
    std::string real = out.exists ? FindEntry(dir, name, parts[k]) : std::string();
    if (real.empty()) {
      // Missing: this and the remaining components keep the given case.
      if (!last) out.parentExists = false;
      out.exists = false;
      out.isDirectory = false;
      dir += "/" + name;
      out.device += u"\\" + parts[k];
      continue;
    }
    std::string hostEntry = dir + "/" + real;
    struct stat st;
    // FindEntry has just seen this entry, so a failure here refuses the path instead of treating
    // the entry as missing.
    if (lstat(hostEntry.c_str(), &st) != 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    // A link in last place ends the walk unresolved. exists stays true even when its target is
    // gone, since the link itself is there.
    if (S_ISLNK(st.st_mode) && last) {
      out.isLink = true;
      out.isDirectory = false;
      dir = hostEntry;
      out.device += u"\\" + Utf8ToUtf16(real);
      break;
    }
    if (S_ISLNK(st.st_mode)) {
      char target[PATH_MAX];
      // A dangling link or one that points outside would let a write land
      // outside the device folder.
      if (realpath(hostEntry.c_str(), target) == nullptr || !IsInsideRoot(root, target)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
      }
      // The walk goes on from the link's target, while out.device keeps the link's own name.
      hostEntry = target;
      if (stat(hostEntry.c_str(), &st) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
      }
    }
    out.isDirectory = S_ISDIR(st.st_mode);
    if (!last && !out.isDirectory) {
      // A file used as a folder: nothing below it can exist.
      out.parentExists = false;
      // With exists cleared, the next component takes the missing branch: for "\a.txt\b" where
      // a.txt is a file, "b" is appended without a lookup and parentExists stays false.
      out.exists = false;
    }
    dir = hostEntry;
    out.device += u"\\" + Utf8ToUtf16(real);
  }
  out.host = dir;
  if (out.device.empty()) out.device = u"\\";
  return true;
}

bool DevicePathToHost(LPCWSTR devicePath, std::string& hostPath) {
  ResolvedPath resolved;
  if (!ResolveDevicePath(devicePath, resolved)) return false;
  hostPath = resolved.host;
  return true;
}

}  // namespace kernel
