/*
 * Keeps the loaded modules in one typed handle table, made on first use, and turns failed lookups
 * and additions into last-error codes. RemoveModule drops the entry but leaves its library open,
 * so a caller must copy the library pointer out first and close it itself.
 */
#include "platform/kernel/module_table.h"

#include "platform/kernel/typed_handle_table.h"

namespace kernel {
namespace {

TypedHandleTable<ModuleEntry, HMODULE>& Table() {
  static TypedHandleTable<ModuleEntry, HMODULE> table;
  return table;
}

}  // namespace

ModuleEntry* FindModule(HMODULE module) {
  ModuleEntry* entry = Table().Find(module, HandleType::Module);
  if (entry == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return entry;
}

std::size_t ModuleSlotNumber(HMODULE module) { return TypedHandleTable<ModuleEntry, HMODULE>::SlotNumber(module); }

HMODULE AddModule(ModuleEntry entry) {
  HMODULE module = Table().Add(std::make_unique<ModuleEntry>(std::move(entry)), HandleType::Module);
  if (module == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return module;
}

void RemoveModule(HMODULE module) { Table().Remove(module); }

HMODULE FindModuleByHostPath(const std::string& hostPath) {
  HMODULE found = nullptr;
  Table().ForEach([&](HMODULE module, const ModuleEntry& entry) {
    // Entries without a library, such as test process images, are passed over. Returning false
    // ends the walk at the first match.
    if (entry.library != nullptr && entry.hostPath == hostPath) found = module;
    return found == nullptr;
  });
  return found;
}

void VisitModules(bool (*visit)(HMODULE, const ModuleEntry&, void*), void* context) {
  Table().ForEach([&](HMODULE module, const ModuleEntry& entry) { return visit(module, entry, context); });
}

void ResetModuleTable() { Table().Reset(); }

}  // namespace kernel
