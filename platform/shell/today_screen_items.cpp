// The Today items' registry list: where the installer records an item and
// where the Today screen finds the items to load.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/shell/today_screen_state.h"

namespace shell {
namespace {

// Leaves out untouched on failure, so a caller's default survives a missing value or one of
// another type.
bool ReadDword(HKEY key, LPCWSTR name, DWORD& out) {
  DWORD value = 0, type = REG_NONE, size = sizeof value;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return false;
  out = value;
  return true;
}

bool ReadText(HKEY key, LPCWSTR name, std::u16string& out) {
  WCHAR text[MAX_PATH + 1] = {};
  // The size offered is one character less than the zeroed buffer, so the text is terminated even
  // if the stored value is not. A longer value makes the query fail.
  DWORD type = REG_NONE, size = MAX_PATH * sizeof(WCHAR);
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  out = text;
  return true;
}

bool SetDwordIfDifferent(HKEY key, LPCWSTR name, DWORD value) {
  DWORD current = 0;
  // A value of the wrong type fails the read and is therefore rewritten too.
  if (ReadDword(key, name, current) && current == value) return true;
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) == ERROR_SUCCESS;
}

bool SetTextIfDifferent(HKEY key, LPCWSTR name, const std::u16string& value) {
  std::u16string current;
  if (ReadText(key, name, current) && current == value) return true;
  // The size is in bytes and counts the closing zero: three characters make 8 bytes.
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
}

}  // namespace

bool RegisterTodayItem(LPCWSTR name, LPCWSTR dllPath, DWORD order) {
  // An empty name would not give the item a key of its own.
  if (name == nullptr || name[0] == 0 || dllPath == nullptr) return false;
  const std::u16string path = std::u16string(kTodayItemsKey) + u"\\" + name;
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                     &key, &disposition) != ERROR_SUCCESS)
    return false;
  // Stops at the first failure; values written before it stay in the registry.
  const bool ok = SetTextIfDifferent(key, u"DLL", dllPath) && SetDwordIfDifferent(key, u"Order", order) &&
                  SetDwordIfDifferent(key, u"Enabled", 1) && SetDwordIfDifferent(key, u"Type", TLIT_CUSTOM);
  RegCloseKey(key);
  return ok;
}

std::vector<TodayItemEntry> ListTodayItems() {
  std::vector<TodayItemEntry> entries;
  HKEY items = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kTodayItemsKey, 0, KEY_READ, &items) != ERROR_SUCCESS) return entries;
  for (DWORD index = 0;; ++index) {
    WCHAR name[64] = {};
    // Reset on each pass, because the call overwrites it with the length of the name it found.
    DWORD nameSize = 64;
    if (RegEnumKeyEx(items, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY key = nullptr;
    if (RegOpenKeyEx(items, name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    TodayItemEntry entry;
    entry.name = name;
    DWORD enabled = 0, type = 0;
    const bool usable = ReadText(key, u"DLL", entry.dllPath) && !entry.dllPath.empty() &&
                        ReadDword(key, u"Enabled", enabled) && enabled == 1 && ReadDword(key, u"Type", type) &&
                        type == TLIT_CUSTOM;
    // Not part of the usable test: an item without an order is still listed, with the entry's
    // initial value.
    ReadDword(key, u"Order", entry.order);
    RegCloseKey(key);
    // The item record holds 31 characters of name.
    if (usable && entry.name.size() < 32) entries.push_back(entry);
  }
  RegCloseKey(items);
  // Names settle equal orders, so the result does not depend on how the registry enumerates: B
  // with 2, C with 1 and A with 2 come out as C, A, B.
  std::stable_sort(entries.begin(), entries.end(), [](const TodayItemEntry& a, const TodayItemEntry& b) {
    return a.order != b.order ? a.order < b.order : a.name < b.name;
  });
  return entries;
}

}  // namespace shell
