// Scrolling of a dialog whose controls reach below or beyond its window (a
// landscape or square screen leaves less room between the task bar and the
// menu bar than the templates were drawn for, a high resolution on a narrow
// screen less width).
//
// The dialog's content (its title strip and every control) moves up by the
// vertical offset and left by the horizontal one; a scroll bar at the right
// edge and one at the bottom, above the controls, show and move it. The
// dialog manager calls in after the controls are made, after every size
// change, and whenever the focus has moved, so that the focused control is
// always in view, whatever moved the focus.
#pragma once

#include "platform/api/user.h"

namespace controls {

// Shows a scroll bar for each direction the controls reach beyond the
// window in, hides it (and scrolls back) when they no longer do.
void UpdateDialogScrolling(HWND dialog);

// A WM_VSCROLL or WM_HSCROLL from one of the dialog's own bars: moves the
// content. False when bar is not one of the dialog's bars.
bool HandleDialogScrollBar(HWND dialog, HWND bar, WORD code, int position);

// Scrolls as little as needed to show control (or the dialog's child that
// holds it) whole, or its top (left edge) when it is taller (wider) than
// the window.
void ScrollIntoView(HWND dialog, HWND control);

// How far the content is moved up, in pixels (0 when it does not scroll).
// The title strip moves only up and down.
int DialogScrollOffset(HWND dialog);

// The dialog is going away.
void ForgetDialogScrolling(HWND dialog);

}  // namespace controls
