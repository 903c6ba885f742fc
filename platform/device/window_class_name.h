// The class of the device's window (X11 WM_CLASS, the Wayland app id), which
// a dock matches against a desktop entry's StartupWMClass: "pocketpc" for
// the device at its home screen, "pocketpc-NAME" for a device started to run
// a program, NAME being the program's file name without its extension, in
// lower case ("\Program Files\Pelda\Pelda.exe": "pocketpc-pelda").
#pragma once

#include <string>

namespace device {

// runPath: the device path given to --run (UTF-8), empty without one.
// Characters other than ASCII letters, digits, '-' and '_' become '-'.
std::string WindowClassFor(const std::string& runPath);

}  // namespace device
