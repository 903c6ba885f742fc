#include "model/options_word.h"

#include "model/model_build.h"
#include "model/ui_language.h"
#include "platform/api/kernel.h"

OptionsWord ReadOptionsWord(int codePage) {
  OptionsWord word = DefaultOptions;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, OptionsKeyPath, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    // Any value of exactly 4 bytes is the word, whatever type it was stored
    // with (a tool may have written it as REG_BINARY); a value of another
    // length would leave stray or missing bytes in the word and is ignored.
    BYTE data[4] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof data;
    if (RegQueryValueEx(key, OptionsValueName, nullptr, &type, data, &size) == ERROR_SUCCESS &&
        size == sizeof data) {
      word = static_cast<OptionsWord>(data[0]) | (static_cast<OptionsWord>(data[1]) << 8) |
             (static_cast<OptionsWord>(data[2]) << 16) | (static_cast<OptionsWord>(data[3]) << 24);
    }
    RegCloseKey(key);
  }
  // Years of the Republic of China era are offered only with the
  // traditional Chinese library; every other language shows Gregorian years.
  if (!ModelBuiltForPlugin && codePage != CODE_PAGE_TRADITIONAL_CHINESE) word = Settings(word).WithGregorianYears(true).Word();
  return word;
}

bool WriteOptionsWord(OptionsWord word) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, OptionsKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                     nullptr, &key, &disposition) != ERROR_SUCCESS) {
    return false;
  }
  const BYTE data[4] = {static_cast<BYTE>(word & 0xFF), static_cast<BYTE>((word >> 8) & 0xFF),
                        static_cast<BYTE>((word >> 16) & 0xFF), static_cast<BYTE>((word >> 24) & 0xFF)};
  const bool ok = RegSetValueEx(key, OptionsValueName, 0, REG_DWORD, data, sizeof data) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}
