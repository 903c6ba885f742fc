// How a module of the device (a program, a plug-in, a language library)
// describes itself to the loader.
//
// Modules are ELF shared objects that keep the device's file names
// ("Pelda.exe", "PeldaToday.dll", "ENU.dll"). Each defines exactly one
// function with C linkage:
//
//     extern "C" const ModuleDescriptor* PocketPCModule();
//
// LoadLibrary dlopens the file behind a device path, calls it once and keeps
// the descriptor. GetProcAddress looks exports up by name, or by ordinal when
// it is given MAKEINTRESOURCE-style small numbers (the Today plug-in's entry is
// ordinal 240 and has no name). A program is started by CreateProcess /
// ShellExecuteEx, which runs winMain from the device's top-level loop.
#pragma once

#include <vector>

#include "resources.h"
#include "wintypes.h"

using DllMainProc = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);
using WinMainProc = int (*)(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
using FARPROC = void (*)();

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

struct ModuleExport {
  const char* name = nullptr;   // nullptr: exported by ordinal only
  WORD ordinal = 0;             // 0: exported by name only
  FARPROC proc = nullptr;
};

struct ModuleDescriptor {
  const res::Table* resources = nullptr;   // may be null: no resources
  DllMainProc dllMain = nullptr;           // called on attach and detach when present
  WinMainProc winMain = nullptr;           // present for programs
  std::vector<ModuleExport> exports;
};

extern "C" {
using PocketPCModuleProc = const ModuleDescriptor* (*)();
}
constexpr const char* kModuleDescriptorSymbol = "PocketPCModule";
