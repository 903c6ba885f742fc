// Vertical scrolling of a dialog whose controls reach below its window (a
// landscape or square screen leaves less room between the task bar and the
// menu bar than the templates were drawn for).
//
// The dialog's content (its title strip and every control) moves up by the
// scroll offset; a scroll bar at the right edge, above the controls, shows
// and moves it. The dialog manager calls in after the controls are made,
// after every size change, and whenever the focus has moved, so that the
// focused control is always in view, whatever moved the focus.
#pragma once

#include "platform/api/user.h"

namespace controls {

// Shows the scroll bar when the controls reach below the window, hides it
// (and scrolls back to the top) when they no longer do.
void UpdateDialogScrolling(HWND dialog);

// A WM_VSCROLL from the dialog's own bar: moves the content. False when
// bar is not the dialog's bar.
bool HandleDialogScrollBar(HWND dialog, HWND bar, WORD code, int position);

// Scrolls as little as needed to show control (or the dialog's child that
// holds it) whole, or its top when it is taller than the window.
void ScrollIntoView(HWND dialog, HWND control);

// How far the content is moved up, in pixels (0 when it does not scroll).
int DialogScrollOffset(HWND dialog);

// The dialog is going away.
void ForgetDialogScrolling(HWND dialog);

}  // namespace controls
