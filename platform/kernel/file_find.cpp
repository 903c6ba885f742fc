// FindFirstFile / FindNextFile / FindClose: a search reads the folder once
// and hands out its matches in the host's order.
#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/kernel/device_path.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/wide_text.h"
#include "platform/kernel/wildcard.h"

namespace kernel {
namespace {

// Holds a snapshot of the matches, so files made or deleted during the search do not change what
// it returns. next is the index of the record to hand out next.
class FindObject final : public KernelObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Find;
  ObjectKind Kind() const override { return kKind; }
  std::vector<WIN32_FIND_DATA> matches;
  std::size_t next = 0;
};

FILETIME ToFileTime(const timespec& t) {
  // 100-ns intervals between 1601-01-01 and 1970-01-01.
  constexpr std::int64_t kEpochDifference = 116444736000000000LL;
  // One second is 10000000 intervals and 100 ns is one, so 1 s and 500 ns after 1970 gives
  // 116444736010000005.
  std::int64_t value = kEpochDifference + static_cast<std::int64_t>(t.tv_sec) * 10000000LL + t.tv_nsec / 100;
  // Times before 1601 are pinned to zero, since a negative value split into unsigned halves would
  // read as a date far in the future.
  if (value < 0) value = 0;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFF);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(value) >> 32);
  return ft;
}

// Fills the record for one host entry; false for entries the device does not
// show (links leading outside, names too long for the record).
bool DescribeEntry(const std::string& root, const std::string& hostPath, const std::u16string& name,
                   WIN32_FIND_DATA& data) {
  if (name.size() >= MAX_PATH) return false;
  struct stat st;
  if (lstat(hostPath.c_str(), &st) != 0) return false;
  // A link that stays inside the root is shown under its own name, but stat replaces st, so type,
  // size and times are the target's. A dangling link fails in realpath and is left out.
  if (S_ISLNK(st.st_mode)) {
    char target[PATH_MAX];
    if (realpath(hostPath.c_str(), target) == nullptr || !IsInsideRoot(root, target) || stat(target, &st) != 0) {
      return false;
    }
  }
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return false;
  data = WIN32_FIND_DATA{};
  data.dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  // Only the owner's write bit counts. The NORMAL flag is valid only on its own, so it gives way
  // to READONLY, while a folder keeps its DIRECTORY flag.
  if (!(st.st_mode & S_IWUSR)) {
    data.dwFileAttributes = (data.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_READONLY;
  }
  // The result is 64 bits wide in both cases, which the shift by 32 below needs. A file of
  // 5368709120 bytes gives high 1 and low 1073741824.
  auto size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
  data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data.ftCreationTime = ToFileTime(st.st_ctim);
  data.ftLastAccessTime = ToFileTime(st.st_atim);
  data.ftLastWriteTime = ToFileTime(st.st_mtim);
  for (std::size_t i = 0; i < name.size(); ++i) data.cFileName[i] = name[i];
  data.cFileName[name.size()] = 0;
  return true;
}

}  // namespace
}  // namespace kernel

HANDLE FindFirstFile(LPCWSTR fileName, LPWIN32_FIND_DATA findData) {
  if (fileName == nullptr || findData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string_view text(fileName, kernel::WideLength(fileName));
  std::size_t cut = text.find_last_of(u"\\/");
  // The separator stays with the folder: "\A\*.txt" gives "\A\" and "*.txt". Text without a
  // separator is all pattern and is searched for in the root.
  std::u16string folder(cut == std::u16string_view::npos ? std::u16string_view() : text.substr(0, cut + 1));
  std::u16string pattern(cut == std::u16string_view::npos ? text : text.substr(cut + 1));
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  kernel::ResolvedPath dir;
  if (!kernel::ResolveDevicePath(folder.empty() ? u"\\" : folder.c_str(), dir)) return INVALID_HANDLE_VALUE;
  // ResolveDevicePath also succeeds for missing paths, so existence is checked here. A folder
  // named by a link in last place has isDirectory false and is refused too.
  if (!dir.exists || !dir.isDirectory) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string root = kernel::DeviceRootHostPath();
  auto search = std::make_unique<kernel::FindObject>();
  if (DIR* host = opendir(dir.host.c_str())) {
    while (dirent* entry = readdir(host)) {
      std::string_view entryName = entry->d_name;
      if (entryName == "." || entryName == "..") continue;
      std::u16string name = kernel::Utf8ToUtf16(entryName);
      if (!kernel::MatchesPattern(pattern, name)) continue;
      WIN32_FIND_DATA data;
      if (kernel::DescribeEntry(root, dir.host + "/" + std::string(entryName), name, data)) {
        search->matches.push_back(data);
      }
    }
    closedir(host);
  }
  // No handle is made without a match, so the caller has nothing to close. A folder that could not
  // be opened ends here as well.
  if (search->matches.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *findData = search->matches[0];
  // Record 0 has just been handed out, so FindNextFile starts with the second.
  search->next = 1;
  HANDLE handle = kernel::AddObject(std::move(search));
  if (handle == nullptr) return INVALID_HANDLE_VALUE;
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL FindNextFile(HANDLE findFile, LPWIN32_FIND_DATA findData) {
  auto* search = kernel::LookupObjectOf<kernel::FindObject>(findFile);
  if (search == nullptr) return FALSE;
  if (findData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The search stays open at its end, and further calls give the same answer until FindClose.
  if (search->next >= search->matches.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *findData = search->matches[search->next++];
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  // The kind is checked first so that an event or process handle passed here by mistake is not
  // closed.
  if (kernel::LookupObjectOf<kernel::FindObject>(findFile) == nullptr) return FALSE;
  return CloseHandle(findFile);
}
