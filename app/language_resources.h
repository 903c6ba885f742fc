// The language resource library: chosen by the device's user-interface
// language, loaded from the program's own folder, and the source of every
// text, menu, menu bar and dialog once start-up has made it the framework's
// resource handle.
#pragma once

#include <string>

#include "platform/api/wintypes.h"

constexpr int CODE_PAGE_WESTERN = 1252;
constexpr int CODE_PAGE_SIMPLIFIED_CHINESE = 936;
constexpr int CODE_PAGE_TRADITIONAL_CHINESE = 950;

struct LanguageChoice {
  const WCHAR* library;   // "ENU.dll", "CHS.dll" or "CHT.dll"
  int codePage;
};

// The whole language identifier decides, sublanguage included: 0x0404 is
// Traditional Chinese, 0x0804 Simplified Chinese, anything else English
// (0x0C04, Chinese of Hong Kong, too).
LanguageChoice LanguageForUi(LANGID language);

// The library's path: the program's path cut after its last backslash,
// followed by the library name.
std::u16string LibraryPathBeside(const std::u16string& programPath, const WCHAR* library);

// The loaded library, null until LoadLanguageResources succeeds.
extern HINSTANCE g_resourceLibrary;
// 1252, 936 or 950: fixed by the choice of library.
int UiCodePage();
// Sets the code page without loading a library (tests).
void SetUiCodePage(int codePage);

// Chooses and loads the library beside the program. On failure shows
// "Unable to find the resource library <name>." (caption "Cyndrel", stop
// icon) and returns null; there is no fall-back to another library.
HINSTANCE LoadLanguageResources(HINSTANCE instance);

// String `id` of the library into out (capacity characters, terminated). A
// string the library lacks reads as its number, "#145", so a missing text
// shows where it belongs instead of an empty line. Returns the length.
int LoadLanguageString(UINT id, WCHAR* out, int capacity);
