// The scroll bars that a dialog too tall or too wide for its window shows at
// its right and bottom edges: arrows step, a tap on the track pages, the
// thumb follows a drag. The bar keeps no range of its own beyond what its
// parent last told it, and reports every move to its parent as WM_VSCROLL
// (WM_HSCROLL for a horizontal bar: the code in the low word, for
// SB_THUMBTRACK and SB_THUMBPOSITION the position in the high word, the
// bar's handle in lParam); the parent decides and tells it back.
//
// FIXME: only what a scrolling dialog needs: no SBM_ messages, no keyboard
// of its own (the dialog scrolls with the focus).
#pragma once

#include "platform/api/user.h"

namespace controls {

inline constexpr const WCHAR* kScrollBarClass = u"ScrollBar";
// The style of a horizontal bar (a bar without it is vertical).
inline constexpr DWORD kScrollBarHorizontal = 0x0001;

// position: the first unit shown; page: the units shown; total: all units.
void SetScrollBarState(HWND bar, int position, int page, int total);
int ScrollBarPosition(HWND bar);

WNDPROC ScrollBarWindowProc();

}  // namespace controls
