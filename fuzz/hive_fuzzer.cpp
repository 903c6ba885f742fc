// The registry hive "registry.hive" of the device folder. Whatever the text:
// - a hive that parses writes out as a text that parses to the same hive;
// - loaded as the device's registry, every key and value can be walked with
//   the registry calls, and each call given a buffer of exactly the size it
//   needs succeeds, one a unit short or of size zero fails with
//   ERROR_MORE_DATA and the size needed, and nothing is written outside the
//   buffer (each buffer is its own heap block of exactly that size, so the
//   address sanitizer sees a write past it);
// - a value set through the registry reaches the disk, and the hive loaded
//   back from the disk is the one in memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_device_folder.h"
#include "platform/api/kernel.h"
#include "platform/kernel/registry_hive_format.h"
#include "platform/kernel/registry_store.h"

namespace {

using fuzz::Check;

// Walks stop here, so a hive of many keys costs a bounded time per input.
constexpr int kMaxKeysWalked = 2000;
constexpr int kMaxDepthWalked = 600;
constexpr DWORD kNameBufferSize = 512;   // characters; key names are shorter

bool HoldsZero(const std::u16string& text) { return text.find(u'\0') != std::u16string::npos; }

bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// A heap block of exactly size bytes (one byte when size is 0, which the
// call is told is 0 bytes long).
std::unique_ptr<BYTE[]> Block(DWORD size) { return std::make_unique<BYTE[]>(size == 0 ? 1 : size); }

// Reads a value into buffers of exactly the size, one byte short and zero
// bytes, through query (which calls RegQueryValueEx or RegEnumValue).
template <typename Query>
void ProbeValueBuffers(Query query) {
  DWORD needed = 0;
  DWORD type = 0;
  Check(query(&type, nullptr, &needed) == ERROR_SUCCESS, "a value's size can be asked for");

  auto exact = Block(needed);
  DWORD size = needed;
  Check(query(&type, exact.get(), &size) == ERROR_SUCCESS && size == needed, "a value fits a buffer of its size");
  if (IsString(type)) {
    // A string comes back as stored; with room beyond it, it ends
    // terminated inside the buffer.
    const DWORD roomy = needed + 4;
    auto wide = Block(roomy);
    std::memset(wide.get(), 0xAB, roomy);
    DWORD wideSize = roomy;
    Check(query(&type, wide.get(), &wideSize) == ERROR_SUCCESS && wideSize == needed &&
              (needed == 0 || std::memcmp(wide.get(), exact.get(), needed) == 0),
          "a string value reads the same bytes into a larger buffer");
    bool terminated = false;
    for (DWORD at = 0; at + 1 < roomy && !terminated; at += 2) terminated = wide[at] == 0 && wide[at + 1] == 0;
    Check(terminated, "a string value read with room beyond it ends terminated inside the buffer");
  }
  if (needed == 0) return;
  auto shortBlock = Block(needed - 1);
  size = needed - 1;
  Check(query(&type, shortBlock.get(), &size) == ERROR_MORE_DATA && size == needed,
        "a buffer one byte short fails with ERROR_MORE_DATA and the size needed");
  auto empty = Block(0);
  size = 0;
  Check(query(&type, empty.get(), &size) == ERROR_MORE_DATA && size == needed,
        "a buffer of size zero fails with ERROR_MORE_DATA and the size needed");
}

// Name buffers of exactly length + 1 characters succeed; length or zero fail.
template <typename Enum>
void ProbeNameBuffers(const std::u16string& name, Enum enumerate) {
  const DWORD length = static_cast<DWORD>(name.size());
  auto exact = std::make_unique<WCHAR[]>(length + 1);
  DWORD size = length + 1;
  Check(enumerate(exact.get(), &size) == ERROR_SUCCESS && size == length &&
            std::u16string(exact.get(), length) == name && exact[length] == 0,
        "a name fits a buffer of its length plus the terminator");
  auto shortBlock = std::make_unique<WCHAR[]>(length == 0 ? 1 : length);
  size = length;
  Check(enumerate(shortBlock.get(), &size) == ERROR_MORE_DATA, "a name buffer without room for the terminator fails");
  size = 0;
  Check(enumerate(shortBlock.get(), &size) == ERROR_MORE_DATA, "a name buffer of size zero fails");
}

void WalkKey(HKEY key, int depth, int& keysWalked) {
  if (++keysWalked > kMaxKeysWalked || depth > kMaxDepthWalked) return;
  for (DWORD index = 0;; ++index) {
    WCHAR name[kNameBufferSize];
    DWORD nameSize = kNameBufferSize;
    DWORD type = 0, dataSize = 0;
    LSTATUS status = RegEnumValue(key, index, name, &nameSize, nullptr, &type, nullptr, &dataSize);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status == ERROR_MORE_DATA) continue;   // a name longer than this walk's buffer
    Check(status == ERROR_SUCCESS, "values enumerate");
    const std::u16string valueName(name, nameSize);
    ProbeNameBuffers(valueName, [&](LPWSTR buffer, LPDWORD size) {
      DWORD ignoredSize = 0;
      return RegEnumValue(key, index, buffer, size, nullptr, nullptr, nullptr, &ignoredSize);
    });
    ProbeValueBuffers([&](LPDWORD valueType, LPBYTE data, LPDWORD size) {
      WCHAR scratch[kNameBufferSize];
      DWORD scratchSize = kNameBufferSize;
      return RegEnumValue(key, index, scratch, &scratchSize, nullptr, valueType, data, size);
    });
    // By name only when the name can be passed as a terminated string.
    if (!HoldsZero(valueName)) {
      ProbeValueBuffers([&](LPDWORD valueType, LPBYTE data, LPDWORD size) {
        return RegQueryValueEx(key, valueName.c_str(), nullptr, valueType, data, size);
      });
    }
  }
  for (DWORD index = 0;; ++index) {
    WCHAR name[kNameBufferSize];
    DWORD nameSize = kNameBufferSize;
    LSTATUS status = RegEnumKeyEx(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status == ERROR_MORE_DATA) continue;
    Check(status == ERROR_SUCCESS, "keys enumerate");
    const std::u16string keyName(name, nameSize);
    ProbeNameBuffers(keyName, [&](LPWSTR buffer, LPDWORD size) {
      return RegEnumKeyEx(key, index, buffer, size, nullptr, nullptr, nullptr, nullptr);
    });
    if (HoldsZero(keyName)) continue;
    HKEY child = nullptr;
    if (RegOpenKeyEx(key, keyName.c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    WalkKey(child, depth + 1, keysWalked);
    RegCloseKey(child);
    if (keysWalked > kMaxKeysWalked) return;
  }
}

// The settings word as the calendar stores it, set in a parsed hive by hand.
void SetOptionsIn(kernel::HiveRoots& roots, std::uint32_t word) {
  std::shared_ptr<kernel::RegKey> key = roots[1];   // HKEY_CURRENT_USER
  for (const char16_t* part : {u"Software", u"Nembrel", u"Cyndrel"}) {
    std::shared_ptr<kernel::RegKey> child = key->FindSubkey(part);
    key = child != nullptr ? child : key->AddSubkey(part);
  }
  std::vector<BYTE> bytes(4);
  std::memcpy(bytes.data(), &word, 4);
  key->SetValue(u"Options", REG_DWORD, std::move(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (fuzz::UseFreshDeviceFolder(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  kernel::HiveRoots roots;
  std::string error;
  if (kernel::ParseHive(text, roots, error) != kernel::HiveParse::Read) return 0;

  const std::string written = kernel::FormatHive(roots);
  kernel::HiveRoots reread;
  Check(kernel::ParseHive(written, reread, error) == kernel::HiveParse::Read, "a written hive parses");
  Check(kernel::FormatHive(reread) == written, "a written hive parses to the same hive");

  fuzz::WriteHostFile("registry.hive", written);
  fuzz::UseFreshDeviceFolder();   // the registry loads the hive at its next call
  int keysWalked = 0;
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) WalkKey(root, 0, keysWalked);

  HKEY key = nullptr;
  const std::uint32_t word = 0x10120B;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 0;
  Check(RegSetValueEx(key, u"Options", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), 4) == ERROR_SUCCESS,
        "the settings word is stored");
  RegCloseKey(key);
  SetOptionsIn(reread, word);
  Check(kernel::FormatHive(kernel::LoadHiveFromDisk().roots) == kernel::FormatHive(reread),
        "the hive on disk is the hive in memory");
  return 0;
}
