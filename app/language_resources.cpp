/*
 * Loads the language library and serves its strings. LoadLanguageResources sets the code page but
 * only returns the handle; LoadLanguageString reads g_resourceLibrary, so the caller must store
 * the handle there first. Until then every string reads as its number.
 */
#include "app/language_resources.h"

#include "platform/api/kernel.h"
#include "platform/api/user.h"

HINSTANCE g_resourceLibrary = nullptr;

namespace {
int g_uiCodePage = CODE_PAGE_WESTERN;
}  // namespace

int UiCodePage() { return g_uiCodePage; }
void SetUiCodePage(int codePage) { g_uiCodePage = codePage; }

HINSTANCE LoadLanguageResources(HINSTANCE instance) {
  const LanguageChoice choice = LanguageForUi(GetUserDefaultUILanguage());
  g_uiCodePage = choice.codePage;

  WCHAR program[MAX_PATH] = {};
  const DWORD length = GetModuleFileName(instance, program, MAX_PATH);
  // A length that fills the buffer means a cut path, so it counts as empty and the library is
  // asked for by bare name.
  const std::u16string path = LibraryPathBeside(std::u16string(program, length < MAX_PATH ? length : 0), choice.library);
  HINSTANCE library = LoadLibrary(path.c_str());
  if (library == nullptr) {
    // The one text built into the program: no library means no texts.
    WCHAR text[MAX_PATH + 64] = {};
    StringCchPrintf(text, MAX_PATH + 64, u"Unable to find the resource library %s.", choice.library);
    MessageBox(nullptr, text, u"Cyndrel", MB_OK | MB_ICONSTOP);
    return nullptr;
  }
  return library;
}

int LoadLanguageString(UINT id, WCHAR* out, int capacity) {
  if (out == nullptr || capacity <= 0) return 0;
  int n = g_resourceLibrary ? LoadString(g_resourceLibrary, id, out, capacity) : 0;
  if (n > 0) return n;
  StringCchPrintf(out, static_cast<size_t>(capacity), u"#%u", id);
  // Measured after formatting, since a small buffer cuts the number: capacity 3 turns #145 into
  // "#1", length 2.
  return lstrlen(out);
}
