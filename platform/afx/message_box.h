// AfxMessageBox: the program's message box. Its caption is the application's
// name (the program file's name without its extension, unless the program
// named itself). Its owner is the program's active window, a dialog when one
// is up, so that window (not the main window behind it) is disabled while
// the box is open and activated again when it closes; the main window when
// the program has no active window. Returns the button pressed
// (IDOK, IDCANCEL, IDYES, IDNO), 0 when the box could not be shown.
#pragma once

#include "platform/api/user.h"

int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
// The text is string stringId of AfxGetResourceHandle() (at most 1023 characters).
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = 0);
