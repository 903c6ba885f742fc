// Booting the device: settings, installer, front end, shell, then the program
// given with --run or the device's top-level loop, until shutdown.
#pragma once

#include <functional>
#include <string>

#include "platform/device/options.h"

namespace device {

// What the shell adds to the boot. Each hook may be empty.
struct BootHooks {
  std::function<void()> install;      // copies the ROM's modules into the device folder
  std::function<void()> startShell;   // task bar, Today screen; the front end is in place
  std::function<bool()> onIdle;       // before each wait for input; true when it made work
  std::function<void()> stopShell;    // after the loops unwound and the exit screenshot
  std::function<std::u16string()> activeTitle;   // the active program's title, for the window's title
  std::function<void()> showHome;     // a second start without a program asks for the home screen
};

// Exit statuses of the pocketpc executable.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;   // no display, a script line failed, a program would not start
constexpr int kExitUsage = 2;    // bad command line
// A hung device ends with Watchdog::kHungExitStatus (3); a crash dies of its signal.

// Runs the device to its end and returns the exit status. Messages go to stderr.
int RunDevice(const Options& options, const BootHooks& hooks);

}  // namespace device
