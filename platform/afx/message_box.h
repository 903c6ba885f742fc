// AfxMessageBox: the program's message box. Its caption is the application's
// name (the program file's name without its extension, unless the program
// named itself), its owner the main window; returns the button pressed
// (IDOK, IDCANCEL, IDYES, IDNO), 0 when the box could not be shown.
#pragma once

#include "platform/api/user.h"

int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
// The text is string stringId of AfxGetResourceHandle() (at most 1023 characters).
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = 0);
