// The table of loaded modules behind HMODULE values (typed_handle_table.h).
#pragma once

#include <string>

#include "platform/api/kernel.h"

namespace kernel {

struct ModuleEntry {
  void* library = nullptr;                      // dlopen handle; null for a test process image
  const ModuleDescriptor* descriptor = nullptr;
  std::u16string devicePath;                    // with the real names: "\Program Files\Pelda\Pelda.exe"
  std::string hostPath;                         // links resolved: identifies the file
  int references = 0;
};

// Null (ERROR_INVALID_HANDLE set) when the handle is not a loaded module.
ModuleEntry* FindModule(HMODULE module);
// The module's slot number, for handles that point into it (HRSRC).
std::size_t ModuleSlotNumber(HMODULE module);
HMODULE AddModule(ModuleEntry entry);
void RemoveModule(HMODULE module);
HMODULE FindModuleByHostPath(const std::string& hostPath);

// Every loaded module, for name lookups.
void VisitModules(bool (*visit)(HMODULE, const ModuleEntry&, void*), void* context);
// Forgets every module without unloading it; the table is as new.
void ResetModuleTable();

}  // namespace kernel

namespace kernel {

// Empties the process stack (process_stack.cpp).
void ClearProcessStack();

}  // namespace kernel
