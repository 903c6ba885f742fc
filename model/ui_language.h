// The user-interface language: which language library the calendar and its
// Today item load for the device's language, its code page, and the texts
// read from it once loaded.
#pragma once

#include <string>

#include "platform/api/kernel.h"

constexpr int CODE_PAGE_WESTERN = 1252;
constexpr int CODE_PAGE_SIMPLIFIED_CHINESE = 936;
constexpr int CODE_PAGE_TRADITIONAL_CHINESE = 950;

struct LanguageChoice {
  const WCHAR* library;   // "ENU.dll", "CHS.dll" or "CHT.dll"
  int codePage;
};

// The whole language identifier decides, sublanguage included: Chinese of
// Taiwan is Traditional Chinese, Chinese of the PRC Simplified Chinese,
// anything else English (Chinese of Hong Kong too).
constexpr LanguageChoice LanguageForUi(LANGID language) {
  if (language == LANG_CHINESE_TRADITIONAL_TW) return {u"CHT.dll", CODE_PAGE_TRADITIONAL_CHINESE};
  if (language == LANG_CHINESE_SIMPLIFIED_PRC) return {u"CHS.dll", CODE_PAGE_SIMPLIFIED_CHINESE};
  return {u"ENU.dll", CODE_PAGE_WESTERN};
}

// The library's path: the program's path cut after its last backslash,
// followed by the library name.
inline std::u16string LibraryPathBeside(const std::u16string& programPath, const WCHAR* library) {
  const std::size_t slash = programPath.rfind(u'\\');
  std::u16string path = slash == std::u16string::npos ? std::u16string() : programPath.substr(0, slash + 1);
  return path + library;
}

// A loaded language library and its code page (1252, 936 or 950), fixed by
// the choice of library.
struct UiLanguage {
  HINSTANCE library = nullptr;
  int codePage = CODE_PAGE_WESTERN;

  // String `id` into out (capacity characters, terminated). A string the
  // library lacks reads as its number, "#145", so a missing text shows where
  // it belongs instead of an empty line. Returns the length.
  int LoadText(UINT id, WCHAR* out, int capacity) const;
  // The same as a string of at most capacity - 1 characters.
  std::u16string Text(UINT id, int capacity) const;
};
