// The two-key menu bar of the program's dialogs: OK on the left soft key,
// Cancel on the right (menu bar 403 of the language library).
#pragma once

#include "platform/api/wintypes.h"

class CWnd;

// The bar is read from resources, the language library.
void CreateDialogMenuBar(CWnd* dialog, HINSTANCE resources);
