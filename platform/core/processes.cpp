// Programs as processes of the device.
//
// A process is a module whose entry runs from the device's top-level loop.
// Windows created while it runs belong to it. When its entry returns, its
// remaining windows are destroyed, its timers die with them, its classes are
// unregistered, the kernel's process stack is popped and the module is
// unloaded, so its static objects are built and destroyed as on the device.
//
// Programs run one inside the other at most through RunProgram; starts
// queued by CreateProcess wait until no program runs and the top-level loop
// (RunDeviceLoop) takes them.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/core/window_system.h"
#include "platform/kernel/services.h"

namespace core {
namespace {

void EndProcessWindows(DWORD processId) {
  for (;;) {
    HWND victim = nullptr;
    for (HWND h : Find(State().desktop)->children) {
      Window* w = Find(h);
      if (w != nullptr && w->processId == processId && !w->destroying) {
        victim = h;
        break;
      }
    }
    if (victim == nullptr) break;
    DestroyWindow(victim);
  }
}

bool Run(DWORD processId, LPCWSTR devicePath, LPCWSTR commandLine, int* exitCode) {
  HMODULE module = LoadLibrary(devicePath);
  if (module == nullptr) {
    kernel::MarkProcessExited(processId, static_cast<DWORD>(-1));
    return false;
  }
  const ModuleDescriptor* descriptor = kernel::ModuleDescriptorOf(module);
  if (descriptor == nullptr || descriptor->winMain == nullptr) {
    FreeLibrary(module);
    SetLastError(ERROR_BAD_EXE_FORMAT);
    kernel::MarkProcessExited(processId, static_cast<DWORD>(-1));
    return false;
  }
  WindowSystem& ws = State();
  Process process;
  process.id = processId;
  process.module = module;
  process.path = devicePath;
  ws.processes.push_back(process);
  kernel::PushProcess(module);

  std::u16string arguments = commandLine != nullptr ? std::u16string(commandLine) : std::u16string();
  std::vector<WCHAR> argumentBuffer(arguments.begin(), arguments.end());
  argumentBuffer.push_back(0);
  int result = descriptor->winMain(module, nullptr, argumentBuffer.data(), SW_SHOW);

  EndProcessWindows(processId);
  KillProcessTimers(processId);
  UnregisterClassesOf(module);
  // Shared icons of the module point into an image that is going away.
  for (auto it = ws.sharedIcons.begin(); it != ws.sharedIcons.end();) {
    if (it->first.first == module) {
      DestroyIcon(it->second);
      it = ws.sharedIcons.erase(it);
    } else {
      ++it;
    }
  }
  auto it = std::find_if(ws.processes.begin(), ws.processes.end(), [&](const Process& p) { return p.id == processId; });
  if (it != ws.processes.end()) ws.processes.erase(it);
  kernel::PopProcess();
  kernel::MarkProcessExited(processId, static_cast<DWORD>(result));
  FreeLibrary(module);
  if (exitCode != nullptr) *exitCode = result;
  return true;
}

}  // namespace

bool RunProgram(LPCWSTR devicePath, LPCWSTR commandLine, int* exitCode) {
  if (devicePath == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  DWORD id = State().nextProcessId++;
  return Run(id, devicePath, commandLine, exitCode);
}

DWORD QueueProgramStart(LPCWSTR devicePath, LPCWSTR commandLine) {
  WindowSystem& ws = State();
  PendingStart start;
  start.processId = ws.nextProcessId++;
  start.path = devicePath != nullptr ? devicePath : u"";
  start.commandLine = commandLine != nullptr ? commandLine : u"";
  ws.pendingStarts.push_back(start);
  return start.processId;
}

bool HasPendingProgramStart() { return !State().pendingStarts.empty(); }

bool RunPendingProgramStart() {
  WindowSystem& ws = State();
  if (ws.pendingStarts.empty()) return false;
  PendingStart start = ws.pendingStarts.front();
  ws.pendingStarts.pop_front();
  Run(start.processId, start.path.c_str(), start.commandLine.c_str(), nullptr);
  return true;
}

void RunDeviceLoop() {
  while (!ShutdownRequested()) {
    if (State().processes.size() == 1 && RunPendingProgramStart()) continue;
    MSG msg;
    if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
      if (ShutdownRequested()) break;
      continue;   // the device's own quit: nothing ends the device but a shutdown
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

std::vector<ProcessView> RunningProcesses() {
  WindowSystem& ws = State();
  std::vector<ProcessView> out;
  for (const Process& p : ws.processes) {
    if (p.id == 0) continue;
    ProcessView view;
    view.id = p.id;
    view.path = p.path;
    for (HWND h : Find(ws.desktop)->children) {
      Window* w = Find(h);
      if (w != nullptr && w->processId == p.id) view.windows.push_back(h);
    }
    out.push_back(std::move(view));
  }
  return out;
}

void ResetForTests() {
  WindowSystem& ws = State();
  for (const auto& use : ws.dcs) gdi::DestroySurfaceDC(use.dc);
  ws.dcs.clear();
  // Windows go without messages: their procedures may belong to modules already gone.
  ws.windows.Reset();
  std::vector<std::shared_ptr<WindowClass>> system;
  for (auto& cls : ws.classes) {
    if (cls->instance == nullptr) {
      cls->windowCount = 0;
      system.push_back(cls);
    }
  }
  FrontEnd* frontEnd = ws.frontEnd;
  std::vector<std::pair<int, HBRUSH>> brushes = std::move(ws.sysColorBrushes);
  ATOM nextAtom = ws.nextAtom;
  ws = WindowSystem();
  ws.classes = std::move(system);
  ws.nextAtom = nextAtom;
  ws.frontEnd = frontEnd;
  ws.sysColorBrushes = std::move(brushes);
  InitializeState(ws);
}

}  // namespace core

using namespace core;

BOOL CreateProcess(LPCWSTR applicationName, LPWSTR commandLine, LPVOID, LPVOID, BOOL, DWORD, LPVOID, LPCWSTR, LPVOID,
                   LPPROCESS_INFORMATION info) {
  if (applicationName == nullptr || applicationName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The module must exist now, so a bad path fails here rather than later.
  std::string host;
  if (!kernel::DevicePathToHost(applicationName, host) || GetFileAttributes(applicationName) == INVALID_FILE_ATTRIBUTES) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  DWORD id = QueueProgramStart(applicationName, commandLine);
  if (info != nullptr) {
    *info = PROCESS_INFORMATION{};
    info->hProcess = kernel::CreateProcessHandle(id);
    info->dwProcessId = id;
  }
  return TRUE;
}
