// The install folder lies in the default value of the calendar's key; every
// file the plug-in opens (language library, data file, program) is there.
#include "model/options_word.h"
#include "model/program_path.h"
#include "today/plugin_state.h"

bool MakeInstallPath(LPWSTR out, LPCWSTR name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, OptionsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  // One more character than the value may fill, so the folder is always
  // terminated even when the stored bytes are not.
  WCHAR folder[MAX_PATH + 1] = {};
  DWORD type = REG_NONE;
  DWORD size = MAX_PATH * sizeof(WCHAR);
  const LSTATUS status = RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(folder), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || size == 0) return false;
  folder[size / sizeof(WCHAR) < MAX_PATH ? size / sizeof(WCHAR) : MAX_PATH] = 0;
  // A value holding only the terminator names no folder either: the plug-in
  // would otherwise look for its files under bare names.
  if (folder[0] == 0) return false;
  return JoinDevicePath(folder, name, out, MAX_PATH);
}
