// Runs the calendar on the device, headless, to drive its dialogs as a user
// would, and reads back what they left behind: window dumps (list lines,
// selections, check states, edit texts), screenshots, the bytes of
// "MCDates.dat" and the stored settings word (the test-support runner), plus
// the taps the dialog tests share.
#pragma once

#include <string>

#include "tests/support/device_runner.h"

namespace dialog_test {

using Config = test_support::DeviceConfig;
using Device = test_support::DeviceRunner;
using test_support::DialogHolding;
using test_support::FileBytes;
using test_support::FindControl;
using test_support::FindTopLevel;
using test_support::ItemsOf;
using test_support::Json;
using test_support::Picture;
using test_support::RectOf;

inline bool CalendarModulesBuilt() { return test_support::ModulesBuilt(); }

// Edit dates' date picker: a pop-up of its own, owned by the dialog.
inline const Json* FindPicker(const Json& dump) { return FindTopLevel(dump, "SysMonthCal32"); }

// Script lines.
std::string TapAt(int x, int y);
std::string TapCentre(const Json& window);
// The left and right soft keys of the menu bar at the foot of the screen.
std::string TapSoftKey(const Config& config, int key);

}  // namespace dialog_test
