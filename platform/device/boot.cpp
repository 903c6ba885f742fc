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
#include "platform/api/user.h"
#include "platform/kernel/device_folder_lock.h"
#include "platform/kernel/private_folder.h"
#include "platform/kernel/wide_text.h"
#include "platform/device/device_channel.h"
#include "platform/device/headless_front_end.h"
#include "platform/device/watchdog.h"
#ifdef POCKETPC_HAVE_SDL
#include "platform/device/sdl_front_end.h"
#include "platform/device/window_class_name.h"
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

// A second start on a locked folder, headless or when the holder cannot
// show itself: the refusal, on the terminal and, for a window start, on
// the desktop (a menu entry has no terminal to read).
int RefuseFolderInUse(const Options& options, const kernel::DeviceFolderLock& lock, const std::string& why) {
  const std::string inUse = kernel::FolderInUseText(options.settings.deviceFolder, lock);
  std::fprintf(stderr, "pocketpc: %s%s%s; quit it first or choose another folder with --device\n", inUse.c_str(),
               why.empty() ? "" : ", and ", why.c_str());
#ifdef POCKETPC_HAVE_SDL
  if (!options.headless) {
    ShowDesktopMessage("Pocket PC", "The " + inUse + (why.empty() ? "" : ",\nand " + why) +
                                        ".\n\nQuit it first, or choose another folder with --device.");
  }
#endif
  return kExitFailed;
}

// A window start on a folder a device already runs on: that device comes
// to the front and shows what this start was for.
int AskDeviceInFront(const Options& options, const kernel::DeviceFolderLock& lock) {
  std::string why;
  if (!AskRunningDevice(options.settings.deviceFolder, options.runPath, why)) {
    return RefuseFolderInUse(options, lock, why);
  }
  std::fprintf(stderr, "pocketpc: the device already running on %s came to the front\n",
               options.settings.deviceFolder.c_str());
  return kExitOk;
}

// What a second start asked for, on the device's thread: the program at
// runPath in front (the running one, else started), or the home screen.
std::string ShowRequested(const std::string& runPath, const BootHooks& hooks) {
  if (runPath.empty()) {
    if (hooks.showHome) hooks.showHome();
    return "";
  }
  const std::u16string path = kernel::Utf8ToUtf16(runPath);
  // A program already running comes to the front with its topmost window
  // of its own (not one it owns, such as its menu bar).
  for (const core::ProcessView& p : core::RunningProcesses()) {
    if (lstrcmpi(p.path.c_str(), path.c_str()) != 0) continue;
    for (HWND window : p.windows) {
      if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr) {
        SetForegroundWindow(window);
        return "";
      }
    }
  }
  std::string error;
  return QueueProgram(path, error) ? std::string() : error;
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
      return options.headless ? RefuseFolderInUse(options, folderLock, "") : AskDeviceInFront(options, folderLock);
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
  // Declared after the front end, so it ends first: its thread wakes the window.
  std::unique_ptr<DeviceChannel> channel;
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
    auto window = SdlFrontEnd::Open(settings.screenWidth, settings.screenHeight, options.scale,
                                    WindowClassFor(options.runPath), error);
    if (!window) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kExitFailed;
    }
    window->SetIdleHook(hooks.onIdle);
    window->SetTitleSource(hooks.activeTitle);
    // A second start on this folder brings this window to the front.
    channel = DeviceChannel::Listen(options.settings.deviceFolder, error);
    if (channel) {
      SdlFrontEnd* shown = window.get();
      DeviceChannel* requests = channel.get();
      window->SetRequestHandler([shown, requests, &hooks] {
        requests->Serve([shown, &hooks](const std::string& runPath) {
          shown->Raise();
          return ShowRequested(runPath, hooks);
        });
      });
      channel->Start([shown] { shown->WakeForRequest(); });
    } else {
      std::fprintf(stderr, "pocketpc: a second start cannot bring this window to the front: %s\n", error.c_str());
    }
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
