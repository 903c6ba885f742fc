// The kernel's services for the platform's other layers (the installer, the
// loader of programs, the window system, the device) and for tests. Not part
// of the program's API: a program that includes windows.h does not see them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/api/kernel.h"

namespace kernel {

// Maps a device path to the host path inside Settings().deviceFolder, matching
// existing entries without regard to case (components that do not exist keep
// the given case). False, with the last error set, for a path that would leave
// the device folder or is malformed.
bool DevicePathToHost(LPCWSTR devicePath, std::string& hostPath);

// Registry: loads the hive now (it also loads itself on first use). The host
// file is "registry.hive" at the root of the device folder.
void LoadRegistry();
constexpr const char* kRegistryHiveFile = "registry.hive";

// Clock. DeviceMilliseconds is the monotonic device time timers run on.
void AdvanceClock(DWORD milliseconds);
void SetClock(const SYSTEMTIME& localTime);
std::uint64_t DeviceMilliseconds();

// Module table, for the window system's resource loading.
const res::Table* ModuleResources(HMODULE module);
const ModuleDescriptor* ModuleDescriptorOf(HMODULE module);

// The process stack: the running program's image is the top.
void PushProcess(HMODULE image);
void PopProcess();
HMODULE CurrentProcessImage();   // null when no program runs
// Pushes a process whose image is only a device path (no module file), so
// that GetModuleFileName(nullptr, ...) answers it. PopProcess removes it.
HMODULE PushProcessForTests(LPCWSTR devicePath);

// Process handles live in the kernel's handle table so CloseHandle and
// WaitForSingleObject work on them; the window system owns the processes.
HANDLE CreateProcessHandle(DWORD processId);
// Signals every handle of the process and records its exit code.
void MarkProcessExited(DWORD processId, DWORD exitCode);
// False when the handle is not a process handle.
bool ProcessIdOfHandle(HANDLE process, DWORD& processId);

// Drops all in-memory state: open handles (host files are closed), events,
// registry (reloaded from the hive on next use), clock, modules (unloaded
// without detach calls), the process stack, the last error. Tests of the
// kernel alone call it between cases; platform::ResetForTests calls it last.
void ResetForTests();

}  // namespace kernel
