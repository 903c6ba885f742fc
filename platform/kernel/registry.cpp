// The registry calls. Open keys are entries of a key table; the three
// predefined keys are always open with full access. Every change is saved
// to the hive at once.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/kernel/kernel_reset.h"
#include "platform/kernel/registry_store.h"
#include "platform/kernel/registry_tree.h"
#include "platform/kernel/services.h"
#include "platform/kernel/typed_handle_table.h"
#include "platform/kernel/wide_text.h"

namespace kernel {
namespace {

// The platform's limit on value names, in characters (key names: registry_tree.h).
constexpr std::size_t kMaxValueNameLength = 16383;

struct OpenKey {
  std::shared_ptr<RegKey> key;
  REGSAM access = 0;
};

struct RegistryState {
  bool loaded = false;
  HiveRoots roots;
  HiveRead verdict = HiveRead::Missing;
  std::string problem;     // why the hive on disk was not used
  bool mayReplace = true;  // false: the hive on disk could not be read, and stays
  TypedHandleTable<OpenKey, HKEY> openKeys;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

void EnsureLoaded() {
  RegistryState& state = State();
  if (state.loaded) return;
  LoadedHive loaded = LoadHiveFromDisk();
  state.roots = std::move(loaded.roots);
  state.verdict = loaded.verdict;
  state.problem = std::move(loaded.problem);
  state.mayReplace = loaded.mayReplace;
  state.loaded = true;
}

struct KeyRef {
  std::shared_ptr<RegKey> key;
  REGSAM access = 0;
};

// ERROR_SUCCESS and the key behind the handle, or the error. Key handles come
// from a typed handle table, whose values never reach the predefined keys
// (0x8000000x).
LSTATUS Resolve(HKEY handle, KeyRef& out) {
  EnsureLoaded();
  RegistryState& state = State();
  auto value = reinterpret_cast<std::uintptr_t>(handle);
  if (value >= 0x80000000u && value < 0x80000000u + kRootCount) {
    out = KeyRef{state.roots[value - 0x80000000u], KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  OpenKey* open = state.openKeys.Find(handle, HandleType::RegistryKey);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  if (open->key->deleted) return ERROR_KEY_DELETED;
  out = KeyRef{open->key, open->access};
  return ERROR_SUCCESS;
}

HKEY AddOpenKey(std::shared_ptr<RegKey> key, REGSAM access) {
  return State().openKeys.Add(std::make_unique<OpenKey>(OpenKey{std::move(key), access}), HandleType::RegistryKey);
}

// Splits a backslash path into key names; empty components (a leading or
// doubled backslash) are skipped. False for a name the registry refuses.
bool SplitKeyPath(LPCWSTR subKey, std::vector<std::u16string>& parts) {
  if (subKey == nullptr) return true;
  std::u16string_view path(subKey, WideLength(subKey));
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t end = path.find(u'\\', i);
    if (end == std::u16string_view::npos) end = path.size();
    std::u16string_view part = path.substr(i, end - i);
    if (part.size() > kMaxKeyNameLength) return false;
    if (!part.empty()) parts.emplace_back(part);
    i = end + 1;
  }
  return true;
}

std::u16string_view ValueName(LPCWSTR name) {
  return name == nullptr ? std::u16string_view() : std::u16string_view(name, WideLength(name));
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Copies the value's data out with the size rules of RegQueryValueEx: the
// stored bytes, as stored, whatever the type; the size reported is theirs.
// A string value that does not end terminated (two zero characters for
// REG_MULTI_SZ) gets its terminator only where the caller's buffer has room
// beyond the stored bytes, so a buffer just the value's size still takes it.
LSTATUS CopyData(const RegValue& value, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (type != nullptr) *type = value.type;
  const std::vector<BYTE>& bytes = value.data;
  auto stored = static_cast<DWORD>(bytes.size());
  if (data == nullptr) {
    if (dataSize != nullptr) *dataSize = stored;
    return ERROR_SUCCESS;
  }
  if (dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  const DWORD room = *dataSize;
  *dataSize = stored;
  if (room < stored) return ERROR_MORE_DATA;
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  if (IsStringType(value.type)) {
    // Zero bytes up to whole characters, then the missing terminator units.
    DWORD end = stored + stored % 2;
    auto zeroUnitAt = [&](DWORD at) { return at >= 2 && at <= end && data[at - 2] == 0 && data[at - 1] == 0; };
    DWORD wanted = value.type == REG_MULTI_SZ ? 2 : 1;
    DWORD present = 0;
    if (stored % 2 == 0) {
      while (present < wanted && zeroUnitAt(end - 2 * present)) ++present;
    }
    DWORD fill = std::min(room, end + 2 * (wanted - present));
    for (DWORD at = stored; at < fill; ++at) data[at] = 0;
  }
  return ERROR_SUCCESS;
}

LSTATUS Save() {
  if (!State().mayReplace) return ERROR_WRITE_FAULT;
  return SaveHiveToDisk(State().roots) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

// Registry calls return their status and leave it as the last error too.
LSTATUS Done(LSTATUS status) {
  SetLastError(static_cast<DWORD>(status));
  return status;
}

// A key path below an open key, as RegCreateKeyEx and RegOpenKeyEx take it.
struct KeyPath {
  KeyRef parent;
  std::vector<std::u16string> parts;
};

// The opening both share: the caller's result cleared, the handle resolved
// and the path split into key names. ERROR_SUCCESS or the status to answer.
LSTATUS StartKeyPath(HKEY key, LPCWSTR subKey, PHKEY result, KeyPath& out) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (LSTATUS status = Resolve(key, out.parent); status != ERROR_SUCCESS) return status;
  if (!SplitKeyPath(subKey, out.parts)) return ERROR_INVALID_PARAMETER;
  return ERROR_SUCCESS;
}

}  // namespace

void LoadRegistry() {
  State().loaded = false;
  EnsureLoaded();
}

HiveRead RegistryHiveVerdict(std::string& problem) {
  EnsureLoaded();
  problem = State().problem;
  return State().verdict;
}

void ResetRegistry() {
  RegistryState& state = State();
  state.loaded = false;
  state.roots = HiveRoots{};
  state.verdict = HiveRead::Missing;
  state.problem.clear();
  state.mayReplace = true;
  state.openKeys.Reset();
}

}  // namespace kernel

using kernel::KeyRef;

LSTATUS RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM desired, LPSECURITY_ATTRIBUTES,
                       PHKEY result, LPDWORD disposition) {
  kernel::KeyPath path;
  if (LSTATUS status = kernel::StartKeyPath(key, subKey, result, path); status != ERROR_SUCCESS)
    return kernel::Done(status);
  std::shared_ptr<kernel::RegKey> current = path.parent.key;
  bool created = false;
  // A key deeper than the platform allows is refused before any is made.
  if (current->depth + path.parts.size() > kernel::kMaxKeyDepth) return kernel::Done(ERROR_INVALID_PARAMETER);
  for (const auto& part : path.parts) {
    std::shared_ptr<kernel::RegKey> child = current->FindSubkey(part);
    if (child == nullptr) {
      // Making a key is a write through the handle it is made under.
      if (!created && !(path.parent.access & KEY_CREATE_SUB_KEY)) return kernel::Done(ERROR_ACCESS_DENIED);
      child = current->AddSubkey(part);
      created = true;
    }
    current = child;
  }
  LSTATUS saved = created ? kernel::Save() : ERROR_SUCCESS;
  HKEY handle = kernel::AddOpenKey(current, desired);
  if (handle == nullptr) return kernel::Done(ERROR_NOT_ENOUGH_MEMORY);
  *result = handle;
  if (disposition != nullptr) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  // FIXME: a key made while the hive could not be written stays in memory
  // only; the caller hears ERROR_WRITE_FAULT but keeps the open handle.
  return kernel::Done(saved);
}

LSTATUS RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD, REGSAM desired, PHKEY result) {
  kernel::KeyPath path;
  if (LSTATUS status = kernel::StartKeyPath(key, subKey, result, path); status != ERROR_SUCCESS)
    return kernel::Done(status);
  std::shared_ptr<kernel::RegKey> current = path.parent.key;
  for (const auto& part : path.parts) {
    current = current->FindSubkey(part);
    if (current == nullptr) return kernel::Done(ERROR_FILE_NOT_FOUND);
  }
  HKEY handle = kernel::AddOpenKey(current, desired);
  if (handle == nullptr) return kernel::Done(ERROR_NOT_ENOUGH_MEMORY);
  *result = handle;
  return kernel::Done(ERROR_SUCCESS);
}

LSTATUS RegQueryValueEx(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  KeyRef ref;
  if (LSTATUS status = kernel::Resolve(key, ref); status != ERROR_SUCCESS) return kernel::Done(status);
  if (!(ref.access & KEY_QUERY_VALUE)) return kernel::Done(ERROR_ACCESS_DENIED);
  kernel::RegValue* value = ref.key->FindValue(kernel::ValueName(valueName));
  if (value == nullptr) return kernel::Done(ERROR_FILE_NOT_FOUND);
  return kernel::Done(kernel::CopyData(*value, type, data, dataSize));
}

LSTATUS RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  KeyRef ref;
  if (LSTATUS status = kernel::Resolve(key, ref); status != ERROR_SUCCESS) return kernel::Done(status);
  if (!(ref.access & KEY_SET_VALUE)) return kernel::Done(ERROR_ACCESS_DENIED);
  std::u16string_view name = kernel::ValueName(valueName);
  if (name.size() > kernel::kMaxValueNameLength || (data == nullptr && dataSize > 0)) {
    return kernel::Done(ERROR_INVALID_PARAMETER);
  }
  std::vector<BYTE> bytes(data, data + (data == nullptr ? 0 : dataSize));
  ref.key->SetValue(name, type, std::move(bytes));
  return kernel::Done(kernel::Save());
}

LSTATUS RegDeleteValue(HKEY key, LPCWSTR valueName) {
  KeyRef ref;
  if (LSTATUS status = kernel::Resolve(key, ref); status != ERROR_SUCCESS) return kernel::Done(status);
  if (!(ref.access & KEY_SET_VALUE)) return kernel::Done(ERROR_ACCESS_DENIED);
  if (!ref.key->RemoveValue(kernel::ValueName(valueName))) return kernel::Done(ERROR_FILE_NOT_FOUND);
  return kernel::Done(kernel::Save());
}

LSTATUS RegDeleteKey(HKEY key, LPCWSTR subKey) {
  KeyRef ref;
  if (LSTATUS status = kernel::Resolve(key, ref); status != ERROR_SUCCESS) return kernel::Done(status);
  std::vector<std::u16string> parts;
  if (!kernel::SplitKeyPath(subKey, parts) || parts.empty()) return kernel::Done(ERROR_INVALID_PARAMETER);
  // A key opened for reading changes nothing, not even by deleting below it.
  if (!(ref.access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY))) return kernel::Done(ERROR_ACCESS_DENIED);
  std::shared_ptr<kernel::RegKey> parent = ref.key;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    parent = parent->FindSubkey(parts[i]);
    if (parent == nullptr) return kernel::Done(ERROR_FILE_NOT_FOUND);
  }
  if (!parent->RemoveSubkey(parts.back())) return kernel::Done(ERROR_FILE_NOT_FOUND);
  return kernel::Done(kernel::Save());
}

LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR keyClass,
                     LPDWORD classSize, PFILETIME lastWriteTime) {
  KeyRef ref;
  if (LSTATUS status = kernel::Resolve(key, ref); status != ERROR_SUCCESS) return kernel::Done(status);
  if (!(ref.access & KEY_ENUMERATE_SUB_KEYS)) return kernel::Done(ERROR_ACCESS_DENIED);
  if (name == nullptr || nameSize == nullptr) return kernel::Done(ERROR_INVALID_PARAMETER);
  if (index >= ref.key->subkeys.size()) return kernel::Done(ERROR_NO_MORE_ITEMS);
  const std::u16string& text = ref.key->subkeys[index]->name;
  if (*nameSize <= text.size()) return kernel::Done(ERROR_MORE_DATA);
  std::copy(text.begin(), text.end(), name);
  name[text.size()] = 0;
  *nameSize = static_cast<DWORD>(text.size());
  if (keyClass != nullptr && classSize != nullptr && *classSize > 0) keyClass[0] = 0;
  if (classSize != nullptr) *classSize = 0;
  if (lastWriteTime != nullptr) *lastWriteTime = FILETIME{};
  return kernel::Done(ERROR_SUCCESS);
}

LSTATUS RegEnumValue(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameSize, LPDWORD, LPDWORD type,
                     LPBYTE data, LPDWORD dataSize) {
  KeyRef ref;
  if (LSTATUS status = kernel::Resolve(key, ref); status != ERROR_SUCCESS) return kernel::Done(status);
  if (!(ref.access & KEY_QUERY_VALUE)) return kernel::Done(ERROR_ACCESS_DENIED);
  if (valueName == nullptr || valueNameSize == nullptr) return kernel::Done(ERROR_INVALID_PARAMETER);
  if (index >= ref.key->values.size()) return kernel::Done(ERROR_NO_MORE_ITEMS);
  const kernel::RegValue& value = ref.key->values[index];
  if (*valueNameSize <= value.name.size()) return kernel::Done(ERROR_MORE_DATA);
  std::copy(value.name.begin(), value.name.end(), valueName);
  valueName[value.name.size()] = 0;
  *valueNameSize = static_cast<DWORD>(value.name.size());
  return kernel::Done(kernel::CopyData(value, type, data, dataSize));
}

LSTATUS RegCloseKey(HKEY key) {
  KeyRef ref;
  LSTATUS status = kernel::Resolve(key, ref);
  auto value = reinterpret_cast<std::uintptr_t>(key);
  if (value >= 0x80000000u && value < 0x80000000u + kernel::kRootCount) return kernel::Done(ERROR_SUCCESS);
  if (status == ERROR_INVALID_HANDLE) return kernel::Done(status);
  // A handle to a deleted key still closes.
  kernel::State().openKeys.Remove(key);
  return kernel::Done(ERROR_SUCCESS);
}
