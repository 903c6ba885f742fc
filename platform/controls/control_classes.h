// The window procedures of the device's control classes, registered together
// by RegisterControlClasses.
#pragma once

#include "platform/api/user.h"

namespace controls {

// Registers every control class of the device as a global system class.
// Called once at boot (repeated calls do nothing).
void RegisterControlClasses();

// Drops the records of every control window (the classes stay registered).
// Called by platform::ResetForTests before the window system's reset.
void ResetForTests();

WNDPROC ButtonWindowProc();
WNDPROC StaticWindowProc();
WNDPROC EditWindowProc();
WNDPROC ListBoxWindowProc();
WNDPROC ComboBoxWindowProc();
WNDPROC ComboListWindowProc();
WNDPROC UpDownWindowProc();
WNDPROC MonthCalendarWindowProc();
WNDPROC DialogWindowProc();
WNDPROC PopupMenuWindowProc();

// Class names of the windows the controls layer makes for itself.
inline constexpr const WCHAR* kDialogClass = u"Dialog";   // the dialog manager's windows
inline constexpr const WCHAR* kPopupMenuClass = u"MNU";
inline constexpr const WCHAR* kComboListClass = u"ComboLBox";

}  // namespace controls
