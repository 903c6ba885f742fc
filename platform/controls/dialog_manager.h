// The dialog manager's internal interface: making a dialog window (from a
// template or, for message boxes, by hand) and running it modally.
#pragma once

#include <string>

#include "platform/api/resources.h"
#include "platform/api/user.h"

namespace controls {

// A font of the given face and size in points on this screen.
HFONT CreatePointFont(const std::u16string& face, int points, bool bold);

// Makes a dialog window of the dialog class. The window is hidden, has no
// controls yet, and owns font and titleFont (deleted with it). A Pocket PC
// dialog has a title strip when titleStrip is true; controls are then placed
// below it by CreateDialogItems.
HWND CreateDialogWindow(DWORD style, DWORD exStyle, const RECT& screenRect, HWND owner, LPCWSTR caption,
                        DLGPROC proc, HFONT font, bool titleStrip);

// Makes a window from a template (dialog units, placed below the title
// strip) and sends it WM_INITDIALOG. Null when a control cannot be made.
HWND CreateDialogFromTemplate(const res::Dialog& dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);

// Runs the dialog modally: the window losing the activation gets
// WM_CANCELMODE and every open popup menu is dismissed; the owner is
// disabled, the dialog shown and activated, messages pumped (through
// IsDialogMessage) until EndDialog, which enables the owner before it hides
// the dialog, so the activation goes straight back to the owner; then the
// dialog is destroyed.
// A quit message ends the run and is posted again for the outer loops.
// initialFocus (if given) gets the focus when the run starts; restoreFocus
// (the window focused before the dialog was made) gets it back at the end.
INT_PTR RunModalDialog(HWND dialog, HWND owner, INT_PTR resultWhenQuit, HWND initialFocus = nullptr,
                       HWND restoreFocus = nullptr);

// The top-level window of hwnd (itself when it is top-level).
HWND TopLevelOf(HWND hwnd);

// Whether EndDialog was called for the dialog.
bool DialogEnded(HWND dialog);

// Dismisses every popup menu being tracked (without a choice): a dialog or
// message box that opens must not find a menu left open above it.
void EndMenus();

}  // namespace controls
