// Writing and reading the settings value directly, as another program or a
// damaged registry could have left it.
#pragma once

#include <vector>

#include "model/options_word.h"
#include "platform/api/kernel.h"

// Creates the key or opens an existing one, then stores the bytes under the given type without
// checking that they agree, so a test can leave a two-byte binary value. The key is closed whether
// or not the write succeeded.
inline bool StoreRawOptionsValue(DWORD type, const std::vector<BYTE>& bytes) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, OptionsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                     &disposition) != ERROR_SUCCESS) {
    return false;
  }
  const LSTATUS status = RegSetValueEx(key, OptionsValueName, 0, type, bytes.data(),
                                       static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// Adds no value, so a reader can open the key but finds nothing in it.
inline bool CreateOptionsKeyOnly() {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, OptionsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                     &disposition) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

// Lowest byte first: 0xFFE3120B becomes 0B 12 E3 FF.
inline std::vector<BYTE> LittleEndian(DWORD v) {
  return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}

// The stored value's type and bytes; false when there is none.
inline bool LoadRawOptionsValue(DWORD& type, std::vector<BYTE>& bytes) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, OptionsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  BYTE data[64] = {};
  // Holds the buffer's capacity going in and the value's length coming out. A value longer than 64
  // bytes makes the query fail, so the function returns false and leaves bytes unchanged.
  DWORD size = sizeof data;
  const LSTATUS status = RegQueryValueEx(key, OptionsValueName, nullptr, &type, data, &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return false;
  bytes.assign(data, data + size);
  return true;
}
