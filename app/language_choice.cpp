/*
 * Maps the interface language to a library and its code page, and builds the path from which that
 * library is loaded.
 */
#include "app/language_resources.h"

namespace {
constexpr LANGID LANGUAGE_CHINESE_TAIWAN = 0x0404;
constexpr LANGID LANGUAGE_CHINESE_PRC = 0x0804;
}  // namespace

LanguageChoice LanguageForUi(LANGID language) {
  if (language == LANGUAGE_CHINESE_TAIWAN) return {u"CHT.dll", CODE_PAGE_TRADITIONAL_CHINESE};
  if (language == LANGUAGE_CHINESE_PRC) return {u"CHS.dll", CODE_PAGE_SIMPLIFIED_CHINESE};
  return {u"ENU.dll", CODE_PAGE_WESTERN};
}

std::u16string LibraryPathBeside(const std::u16string& programPath, const WCHAR* library) {
  const std::size_t slash = programPath.rfind(u'\\');
  // The backslash is kept, so \App\a.exe gives \App\ENU.dll; without one, the bare library name
  // results.
  std::u16string path = slash == std::u16string::npos ? std::u16string() : programPath.substr(0, slash + 1);
  return path + library;
}
