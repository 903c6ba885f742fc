/*
 * Creates a folder path level by level for its owner alone, and separately walks an existing tree
 * to take others' access away. The walk opens each entry relative to its parent's descriptor, so
 * renaming a parent midway does not redirect it. Entries it cannot open or change are passed over,
 * so false means only that nothing was changed.
 */
#include "platform/kernel/private_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/kernel/host_file.h"

namespace kernel {
namespace {

constexpr mode_t kOthersAccess = 077;

// Folders below this many levels are not walked: the device makes three.
constexpr int kMaxDepth = 32;

bool Tighten(int folderFd, int depth) {
  bool tightened = false;
  struct stat st;
  if (fstat(folderFd, &st) == 0 && (st.st_mode & kOthersAccess) != 0) {
    // The mask keeps the owner's and the special bits: 0755 becomes 0700.
    tightened = fchmod(folderFd, st.st_mode & 07700) == 0;
  }
  if (depth >= kMaxDepth) return tightened;
  // closedir closes the descriptor it was given, so the listing gets a duplicate and folderFd
  // stays the caller's to close.
  int listFd = dup(folderFd);
  if (listFd < 0) return tightened;
  DIR* dir = fdopendir(listFd);
  if (dir == nullptr) {
    close(listFd);
    return tightened;
  }
  while (dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      int child = openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0) continue;
      // The call stands first because || would otherwise skip the child once anything had been
      // tightened.
      tightened = Tighten(child, depth + 1) || tightened;
      close(child);
    } else if (S_ISREG(st.st_mode) && st.st_nlink == 1 && (st.st_mode & kOthersAccess) != 0) {
      // Opened without following a link and without blocking, and looked at
      // again through the descriptor: the entry may have changed since.
      int file = openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (file < 0) continue;
      if (fstat(file, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
        tightened = fchmod(file, st.st_mode & 07700) == 0 || tightened;
      }
      close(file);
    }
  }
  closedir(dir);
  return tightened;
}

}  // namespace

bool MakePrivateFolder(const std::string& hostFolder, std::string& error) {
  error.clear();
  struct stat st;
  if (stat(hostFolder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    error = hostFolder + ": not a folder";
    return false;
  }
  // For "/a/b" this makes "/a", then "/a/b" when no slash is left. A level that exists is accepted
  // here, even a file; the last stat settles whether the result is a folder.
  for (std::size_t slash = hostFolder.find('/', 1);; slash = hostFolder.find('/', slash + 1)) {
    const std::string folder = hostFolder.substr(0, slash);
    if (!folder.empty() && mkdir(folder.c_str(), kPrivateFolderMode) == 0) {
      // mkdir's mode is cut by the umask, so it is set again, but only on folders made here.
      chmod(folder.c_str(), kPrivateFolderMode);
    } else if (!folder.empty() && errno != EEXIST) {
      error = folder + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  if (stat(hostFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = hostFolder + ": not a folder";
    return false;
  }
  return true;
}

bool TightenPrivateFolder(const std::string& hostFolder) {
  int fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool tightened = Tighten(fd, 0);
  close(fd);
  return tightened;
}

}  // namespace kernel
