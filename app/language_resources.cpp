/*
 * Picks the library name and code page for the user's interface language, then loads that library
 * from the program's own folder.
 */
#include "app/language_resources.h"

#include "platform/api/kernel.h"
#include "platform/api/user.h"

UiLanguage LoadLanguageResources(HINSTANCE instance) {
  const LanguageChoice choice = LanguageForUi(GetUserDefaultUILanguage());
  UiLanguage language{nullptr, choice.codePage};

  WCHAR program[MAX_PATH] = {};
  const DWORD length = GetModuleFileName(instance, program, MAX_PATH);
  // A length of MAX_PATH means the path was cut off; an empty path is passed on then, not a
  // partial one.
  const std::u16string path = LibraryPathBeside(std::u16string(program, length < MAX_PATH ? length : 0), choice.library);
  language.library = LoadLibrary(path.c_str());
  if (language.library == nullptr) {
    // The one text built into the program: no library means no texts.
    WCHAR text[MAX_PATH + 64] = {};
    StringCchPrintf(text, MAX_PATH + 64, u"Unable to find the resource library %s.", choice.library);
    MessageBox(nullptr, text, u"Cyndrel", MB_OK | MB_ICONSTOP);
  }
  return language;
}
