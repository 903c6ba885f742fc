// The registry in memory: three root keys, each a tree of keys holding
// named values. Keys are shared so an open key handle stays valid (and sees
// ERROR_KEY_DELETED) when its key is deleted under it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/wintypes.h"

namespace kernel {

struct RegValue {
  std::u16string name;   // empty: the default value
  DWORD type = 0;
  std::vector<BYTE> data;
};

// Limits of the platform's registry: a key name holds at most 255
// characters, and keys nest at most 512 levels below their root key. They
// bound what a hive can make the device hold and write back.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxKeyDepth = 512;

struct RegKey {
  std::u16string name;
  std::size_t depth = 0;                          // levels below the root key (a root is 0)
  std::vector<std::shared_ptr<RegKey>> subkeys;   // in creation order
  std::vector<RegValue> values;                   // in creation order
  bool deleted = false;

  // Without regard to case.
  std::shared_ptr<RegKey> FindSubkey(std::u16string_view keyName) const;
  RegValue* FindValue(std::u16string_view valueName);
  std::shared_ptr<RegKey> AddSubkey(std::u16string keyName);   // one level deeper
  void SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data);
  bool RemoveValue(std::u16string_view valueName);
  bool RemoveSubkey(std::u16string_view keyName);   // marks the subtree deleted
};

// HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, in that order.
constexpr std::size_t kRootCount = 3;
using HiveRoots = std::array<std::shared_ptr<RegKey>, kRootCount>;
extern const std::array<std::u16string_view, kRootCount> kRootNames;

HiveRoots MakeEmptyHive();

}  // namespace kernel
