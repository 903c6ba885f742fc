// pocketpc: the Pocket PC device, in a window or headless from a script.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/device/boot.h"
#include "platform/shell/installer.h"
#include "platform/shell/taskbar.h"

int main(int argc, char** argv) {
  const std::string romFolder = POCKETPC_DEFAULT_ROM;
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

  device::BootHooks hooks;
  // The shell's installer copies the calendar from the ROM folder into the
  // device folder when the build changed; a failed copy keeps the old install.
  hooks.install = [] {
    if (shell::InstallSystem() == shell::InstallResult::Failed) {
      std::fprintf(stderr, "pocketpc: the calendar could not be installed; the device starts without it\n");
    }
  };
  hooks.startShell = [] { shell::CreateTaskBar(); };
  hooks.onIdle = [] { return shell::RefreshTaskBar(); };
  return device::RunDevice(options, hooks);
}
