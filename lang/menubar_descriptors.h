// The two menu-bar descriptors, as the exact little-endian RCDATA the shell's
// menu bar reads: WORD menu number, WORD button count, then 12 bytes a button
// (WORD image, WORD command, BYTE state, BYTE style, WORD caption string,
// WORD 0, WORD submenu index or 0xFFFF). Both the language modules and the
// program file carry them.
#pragma once

#include <vector>

#include "platform/api/wintypes.h"

namespace lang {

// Menu bar 128 of the main frame: "Dates" sends 401, "Menu" drops down
// submenu 0 of menu 128.
std::vector<BYTE> MainMenuBarDescriptor();
// Menu bar 403 of the dialogs: OK (IDOK) and Cancel (IDCANCEL).
std::vector<BYTE> DialogMenuBarDescriptor();

}  // namespace lang
