/*
 * Looks up, adds and removes registry keys and values by walking plain vectors, with names
 * compared through EqualsNoCase. MakeEmptyHive builds the root keys, and AddSubkey hangs further
 * keys below them. A name that is not there is answered with null or false.
 */
#include "platform/kernel/registry_tree.h"

#include <algorithm>

#include "platform/kernel/wide_text.h"

namespace kernel {

const std::array<std::u16string_view, kRootCount> kRootNames = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER",
                                                                  u"HKEY_LOCAL_MACHINE"};

namespace {

// Goes through the whole subtree, because a handle may hold a key far below the one being removed.
void MarkDeleted(RegKey& key) {
  key.deleted = true;
  for (auto& child : key.subkeys) MarkDeleted(*child);
}

}  // namespace

std::shared_ptr<RegKey> RegKey::FindSubkey(std::u16string_view keyName) const {
  for (const auto& child : subkeys) {
    if (EqualsNoCase(child->name, keyName)) return child;
  }
  return nullptr;
}

// The pointer leads into the values vector, so adding or removing a value can leave it dangling.
RegValue* RegKey::FindValue(std::u16string_view valueName) {
  for (RegValue& value : values) {
    if (EqualsNoCase(value.name, valueName)) return &value;
  }
  return nullptr;
}

std::shared_ptr<RegKey> RegKey::AddSubkey(std::u16string keyName) {
  auto child = std::make_shared<RegKey>();
  child->name = std::move(keyName);
  child->depth = depth + 1;
  subkeys.push_back(child);
  return child;
}

// A value that already exists keeps its place and the spelling of its name; only its type and data
// change.
void RegKey::SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data) {
  RegValue* value = FindValue(valueName);
  if (value == nullptr) {
    values.push_back(RegValue{std::u16string(valueName), type, {}});
    value = &values.back();
  }
  value->type = type;
  value->data = std::move(data);
}

bool RegKey::RemoveValue(std::u16string_view valueName) {
  auto it = std::find_if(values.begin(), values.end(), [&](const RegValue& v) { return EqualsNoCase(v.name, valueName); });
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

bool RegKey::RemoveSubkey(std::u16string_view keyName) {
  auto it = std::find_if(subkeys.begin(), subkeys.end(), [&](const auto& k) { return EqualsNoCase(k->name, keyName); });
  if (it == subkeys.end()) return false;
  // Mark before erasing: the erase may drop the last reference and destroy the key.
  MarkDeleted(**it);
  subkeys.erase(it);
  return true;
}

HiveRoots MakeEmptyHive() {
  HiveRoots roots;
  for (std::size_t i = 0; i < kRootCount; ++i) {
    roots[i] = std::make_shared<RegKey>();
    roots[i]->name = std::u16string(kRootNames[i]);
  }
  return roots;
}

}  // namespace kernel
