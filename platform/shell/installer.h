// The calendar's installer: on first boot, and whenever the build in the ROM
// folder is newer than what was installed, it copies the calendar's modules
// into "\Program Files\Pelda" of the device folder and records the install
// folder in the registry, where the Today item finds the program.
//
// The user's data file "MCDates.dat" in that folder is never touched: only
// module files are written, each through a temporary file that is synced
// and then renamed over the old one, so a failed copy (a full disk) leaves
// the previous module in place and no partial copy behind. Every file of
// the device folder is reached through the device's own file calls, which
// never write through a link.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The device folder of the installed calendar.
inline constexpr const char16_t* kInstallFolder = u"\\Program Files\\Pelda";
// The stamp of the installed build, beside the modules.
inline constexpr const char* kInstallStampFile = "install.stamp";

// The modules the calendar consists of (those present in the ROM are installed).
const std::vector<std::string>& CalendarModules();

// A text that changes whenever a module in romFolder changes: the name, size
// and modification time of each present calendar module. Empty when none is
// present.
std::string InstallStamp(const std::string& romFolder);

enum class InstallResult {
  Installed,      // modules copied, registry written
  UpToDate,       // the stamp matched; only the registry value was checked
  NothingToInstall,   // the ROM folder holds no calendar module
  Failed,         // a folder or a copy could not be made; the old install is kept
};

// Called by the device at boot, after the settings are in place and before
// the shell starts.
InstallResult InstallSystem();

}  // namespace shell
