// The task bar: the strip along the top of the screen that shows the title of
// the active top-level window at the left and the device time (HH:MM) at the
// right, white on dark blue. The window system's work area starts below it.
#pragma once

#include <string>

#include "platform/api/wintypes.h"

namespace shell {

// Window class of the bar (a system class, as the handheld's own shell has).
inline constexpr const WCHAR* kTaskBarClass = u"HHTaskBar";

// Creates the bar at boot, shows it without taking activation, and moves the
// top of the work area below it. Returns the existing bar when there is one;
// null when the window cannot be made.
HWND CreateTaskBar();

// Destroys the bar when the device shuts down (its state goes with it).
void DestroyTaskBar();

// The bar, or null before CreateTaskBar or after it was destroyed.
HWND TaskBarWindow();

// What the bar shows now: the active top-level window's title, or for an
// owned window without one its nearest owner's (empty when none is active
// or none has a title), and the device time as "HH:MM".
std::u16string TaskBarTitleNow();
std::u16string TaskBarClockNow();

// The device calls this when it is about to wait for input: when the active
// window's title or the minute changed since the bar was painted, the bar is
// invalidated and true is returned (there is painting to do).
bool RefreshTaskBar();

}  // namespace shell
