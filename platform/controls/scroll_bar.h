// The vertical scroll bar that a dialog too tall for its window shows at its
// right edge: arrows step, a tap on the track pages, the thumb follows a
// drag. The bar keeps no range of its own beyond what its parent last told
// it, and reports every move to its parent as WM_VSCROLL (the code in the
// low word, for SB_THUMBTRACK and SB_THUMBPOSITION the position in the high
// word, the bar's handle in lParam); the parent decides and tells it back.
//
// FIXME: only what a scrolling dialog needs: no SBM_ messages, no
// horizontal bar, no keyboard of its own (the dialog scrolls with the focus).
#pragma once

#include "platform/api/user.h"

namespace controls {

inline constexpr const WCHAR* kScrollBarClass = u"ScrollBar";

// position: the first unit shown; page: the units shown; total: all units.
void SetScrollBarState(HWND bar, int position, int page, int total);
int ScrollBarPosition(HWND bar);

WNDPROC ScrollBarWindowProc();

}  // namespace controls
