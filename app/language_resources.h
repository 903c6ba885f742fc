// The language resource library: chosen by the device's user-interface
// language, loaded from the program's own folder, and the source of every
// text, menu, menu bar and dialog once start-up has made it the framework's
// resource handle.
#pragma once

#include <string>

#include "model/ui_language.h"

// Chooses and loads the library beside the program; the answer's code page
// is the choice's even when the load fails. On failure shows "Unable to find
// the resource library <name>." (caption "Cyndrel", stop icon) and the
// answer's library is null; there is no fall-back to another library.
UiLanguage LoadLanguageResources(HINSTANCE instance);
