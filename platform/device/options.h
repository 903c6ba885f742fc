// The pocketpc command line: device settings and how to run the device.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/device_settings.h"

namespace device {

struct Options {
  Settings settings;                 // what the device reads through CurrentSettings()
  std::string runPath;               // --run: device path of a program started at boot, UTF-8
  bool headless = false;             // --headless (implied by --script)
  std::string scriptPath;            // --script: host path; empty: no lines, shut down at first idle
  int scale = 0;                     // --scale: window zoom; 0 until ParseOptions picks a fitting one
  std::string screenshotAtExit;      // --screenshot-at-exit: host PNG written when the device stops
  int watchdogSeconds = 10;          // --watchdog: wall seconds a script line may take to reach idle
  bool help = false;                 // --help was given: print OptionsHelp() and exit 0
  bool version = false;              // --version was given: print the version and exit 0
};

// Host folder behind the device root when --device is not given:
// $XDG_DATA_HOME/pocketpc, else ~/.local/share/pocketpc (not created here).
std::string DefaultDeviceFolder();

// The window zoom that keeps a screen of this size on a common desktop.
int FittingScale(int screenWidth, int screenHeight);

// Reads args (without the program name) into out, starting from defaults:
// romFolder and deviceFolder as given, everything else as Settings has it.
// False with a one-line reason for an unknown option, a missing or malformed
// value or a value out of range.
bool ParseOptions(const std::vector<std::string>& args, const std::string& defaultRomFolder,
                  const std::string& defaultDeviceFolder, Options& out, std::string& error);

// One option as --help and the manual page show it.
struct OptionText {
  std::string name;          // "--screen"
  std::string valueName;     // "WxH"; empty for a flag
  std::string help;
  std::string defaultText;   // empty when there is nothing to show
};

// Every option in the order of the table, with the defaults ParseOptions
// starts from (the same values, read back as text).
std::vector<OptionText> DescribeOptions(const std::string& defaultRomFolder, const std::string& defaultDeviceFolder);

// Every option with its default, for --help.
std::string OptionsHelp(const std::string& defaultRomFolder, const std::string& defaultDeviceFolder);

}  // namespace device
