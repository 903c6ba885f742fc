#include "platform/device/boot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/api/commctrl.h"
#include "platform/api/kernel.h"
#include "platform/controls/control_classes.h"
#include "platform/core/core.h"
#include "platform/kernel/device_folder_lock.h"
#include "platform/kernel/private_folder.h"
#include "platform/kernel/wide_text.h"
#include "platform/device/headless_front_end.h"
#include "platform/device/watchdog.h"
#ifdef POCKETPC_HAVE_SDL
#include "platform/device/sdl_front_end.h"
#include "platform/kernel/services.h"
#endif

namespace device {

namespace {

SYSTEMTIME HostLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  SYSTEMTIME t;
  t.wYear = static_cast<WORD>(local.tm_year + 1900);
  t.wMonth = static_cast<WORD>(local.tm_mon + 1);
  t.wDay = static_cast<WORD>(local.tm_mday);
  t.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  t.wHour = static_cast<WORD>(local.tm_hour);
  t.wMinute = static_cast<WORD>(local.tm_min);
  t.wSecond = static_cast<WORD>(std::min(local.tm_sec, 59));
  return t;
}

bool ReadFile(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  content = text.str();
  return !in.bad();
}

std::vector<ProcessInfo> Processes() {
  std::vector<ProcessInfo> out;
  for (const core::ProcessView& p : core::RunningProcesses()) out.push_back({p.path, p.windows});
  return out;
}

bool QueueProgram(const std::u16string& devicePath, std::string& error) {
  std::string host;
  std::error_code ec;
  if (!kernel::DevicePathToHost(devicePath.c_str(), host) || !std::filesystem::is_regular_file(host, ec)) {
    error = "no program at " + kernel::Utf16ToUtf8(devicePath);
    return false;
  }
  core::QueueProgramStart(devicePath.c_str(), nullptr);
  return true;
}

}  // namespace

int RunDevice(const Options& options, const BootHooks& hooks) {
  std::string folderError;
  if (!kernel::MakePrivateFolder(options.settings.deviceFolder, folderError)) {
    std::fprintf(stderr, "pocketpc: cannot create the device folder: %s\n", folderError.c_str());
    return kExitFailed;
  }
  // Held until the device ends: two devices on one folder would both
  // rewrite its registry hive, and the data tool must not replace the data
  // file under the running calendar.
  kernel::DeviceFolderLock folderLock;
  switch (folderLock.Acquire(options.settings.deviceFolder, "pocketpc")) {
    case kernel::FolderLockStatus::Held:
      break;
    case kernel::FolderLockStatus::InUse:
      std::fprintf(stderr, "pocketpc: %s; quit it first or choose another folder with --device\n",
                   kernel::FolderInUseText(options.settings.deviceFolder, folderLock).c_str());
      return kExitFailed;
    case kernel::FolderLockStatus::Failed:
      std::fprintf(stderr, "pocketpc: cannot lock the device folder: %s\n", folderLock.Error().c_str());
      return kExitFailed;
  }
  // The folder holds health data; one made by an earlier version, or by
  // hand, may be open to every user of the host.
  if (kernel::TightenPrivateFolder(options.settings.deviceFolder)) {
    std::fprintf(stderr, "pocketpc: the device folder %s was open to other users; it is now private\n",
                 options.settings.deviceFolder.c_str());
  }

  // A script must not depend on when it runs: headless, the virtual clock
  // starts from --clock or, without it, from the host's time at boot.
  Settings settings = options.settings;
  if (settings.virtualClock && !settings.clockStart) settings.clockStart = HostLocalTime();
  CurrentSettings() = settings;

  // The front end comes first: with no display there is nothing to boot for.
  std::unique_ptr<core::FrontEnd> frontEnd;
  HeadlessFrontEnd* headless = nullptr;
  if (options.headless) {
    std::string scriptName = options.scriptPath.empty() ? std::string("(no script)") : options.scriptPath;
    std::vector<ScriptLine> lines;
    if (!options.scriptPath.empty()) {
      std::string content;
      if (!ReadFile(options.scriptPath, content)) {
        std::fprintf(stderr, "pocketpc: cannot read the script %s: %s\n", options.scriptPath.c_str(),
                     std::strerror(errno));
        return kExitFailed;
      }
      ScriptError error;
      if (!ParseScript(content, lines, error)) {
        std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), error.line, error.message.c_str());
        return kExitFailed;
      }
    }
    InstallCrashReport(scriptName);
    ScriptServices services{QueueProgram, Processes, hooks.onIdle};
    auto watchdog = std::make_unique<Watchdog>(scriptName, std::chrono::seconds(options.watchdogSeconds));
    auto runner = std::make_unique<HeadlessFrontEnd>(scriptName, std::move(lines), services, std::move(watchdog));
    headless = runner.get();
    frontEnd = std::move(runner);
  } else {
#ifdef POCKETPC_HAVE_SDL
    std::string error;
    auto window = SdlFrontEnd::Open(settings.screenWidth, settings.screenHeight, options.scale, error);
    if (!window) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kExitFailed;
    }
    window->SetIdleHook(hooks.onIdle);
    window->SetTitleSource(hooks.activeTitle);
    frontEnd = std::move(window);
#else
    std::fprintf(stderr, "This pocketpc was built without SDL2: only --headless runs are possible.\n");
    return kExitFailed;
#endif
  }

  controls::RegisterControlClasses();
  if (hooks.install) hooks.install();
  core::SetFrontEnd(frontEnd.get());
  if (hooks.startShell) hooks.startShell();

  int status = kExitOk;
  if (!options.runPath.empty()) {
    std::u16string path = kernel::Utf8ToUtf16(options.runPath);
    if (!core::RunProgram(path.c_str())) {
      std::fprintf(stderr, "pocketpc: cannot start %s (error %u)\n", options.runPath.c_str(),
                   static_cast<unsigned>(GetLastError()));
      status = kExitFailed;
    }
  }
  // Headless, a script outlives the program it started: its remaining lines
  // run against the desktop. In a window, the device ends with its program.
  bool keepRunning = options.runPath.empty() || (headless != nullptr && !headless->Finished());
  if (status == kExitOk && keepRunning && !core::ShutdownRequested()) core::RunDeviceLoop();

  if (headless != nullptr && !headless->Failure().empty()) {
    std::fprintf(stderr, "%s\n", headless->Failure().c_str());
    status = kExitFailed;
  }
  if (!options.screenshotAtExit.empty()) {
    std::string error;
    if (!gdi::WritePng(core::ScreenFramebuffer(), options.screenshotAtExit, &error)) {
      std::fprintf(stderr, "pocketpc: %s\n", error.c_str());
      status = kExitFailed;
    }
  }
  if (hooks.stopShell) hooks.stopShell();
  core::SetFrontEnd(nullptr);
  return status;
}

}  // namespace device
