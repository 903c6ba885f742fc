// The two-key menu bar of the program's dialogs: OK on the left soft key,
// Cancel on the right (menu bar 403 of the language library).
#pragma once

class CWnd;

void CreateDialogMenuBar(CWnd* dialog);
