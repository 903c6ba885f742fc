// pocketpc: the Pocket PC device, in a window or headless from a script.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/api/user.h"
#include "platform/device/boot.h"
#include "platform/device/rom_location.h"
#include "platform/shell/installer.h"
#include "platform/shell/taskbar.h"
#include "platform/shell/today_screen.h"

int main(int argc, char** argv) {
  // The ROM lies beside the executable (build folder) or at its installed
  // place relative to it; --rom overrides both.
  const std::string romFolder = device::FindRomFolder(device::ExecutableFolder(), POCKETPC_INSTALLED_ROM);
  const std::string deviceFolder = device::DefaultDeviceFolder();
  std::vector<std::string> args(argv + 1, argv + argc);
  device::Options options;
  std::string error;
  if (!device::ParseOptions(args, romFolder, deviceFolder, options, error)) {
    std::fprintf(stderr, "pocketpc: %s\nTry 'pocketpc --help' for the options.\n", error.c_str());
    return device::kExitUsage;
  }
  if (options.help) {
    std::fputs(device::OptionsHelp(romFolder, deviceFolder).c_str(), stdout);
    return device::kExitOk;
  }
  if (options.version) {
    std::printf("pocketpc %s\n", POCKETPC_VERSION);
    return device::kExitOk;
  }

  device::BootHooks hooks;
  // The shell's installer copies what the ROM's install manifest lists from
  // the ROM folder into the device folder when the build changed; a failed
  // copy keeps the old install.
  hooks.install = [] {
    std::string error;
    if (shell::InstallSystem(&error) == shell::InstallResult::Failed) {
      std::fprintf(stderr, "pocketpc: the ROM's programs could not be installed (%s); the device starts without them\n",
                   error.c_str());
    }
  };
  // Without a program to run the device boots to its home screen, the Today
  // screen with the calendar's strip.
  const bool homeScreen = options.runPath.empty();
  hooks.startShell = [homeScreen] {
    shell::CreateTaskBar();
    if (homeScreen) shell::CreateTodayScreen();
  };
  hooks.onIdle = [] {
    const bool taskBar = shell::RefreshTaskBar();
    const bool today = shell::TodayScreenIdle();
    return taskBar || today;
  };
  // The window's title names what runs: the task bar's title of the active window.
  hooks.activeTitle = [] { return shell::TaskBarTitleNow(); };
  // A second start of the home screen's entry brings the Today screen up,
  // when this device has one.
  hooks.showHome = [] {
    if (HWND today = shell::TodayScreenWindow()) SetForegroundWindow(today);
  };
  // The shell's windows go before the device does, so their state is freed.
  hooks.stopShell = [] {
    shell::DestroyTodayScreen();
    shell::DestroyTaskBar();
  };
  return device::RunDevice(options, hooks);
}
