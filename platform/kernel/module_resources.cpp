// FindResource / LoadResource / LockResource / SizeofResource over the data
// resources (RCDATA and named custom types) of a module's resource table.
// An HRSRC carries the module's slot and the entry's index, so it is checked
// like every other handle.
#include <cstdint>

#include "platform/api/kernel.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/services.h"

namespace kernel {
namespace {

constexpr std::uintptr_t kIndexBits = 20;
constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;

HRSRC EncodeResource(HMODULE module, std::size_t index) {
  return reinterpret_cast<HRSRC>((static_cast<std::uintptr_t>(ModuleSlotNumber(module)) << kIndexBits) | (index + 1));
}

// The data entry behind the handle, when it belongs to the module (null:
// the running program); null with the last error set otherwise.
const res::Data* DecodeResource(HMODULE module, HRSRC resource) {
  if (module == nullptr) module = CurrentProcessImage();
  auto value = reinterpret_cast<std::uintptr_t>(resource);
  std::size_t index = value & kIndexMask;
  const res::Table* table = ModuleResources(module);
  if (table == nullptr || index == 0 || index > table->data.size() ||
      (value >> kIndexBits) != ModuleSlotNumber(module)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &table->data[index - 1];
}

// Resources of size 0 still get a pointer, as the platform's do.
BYTE g_emptyResource = 0;

}  // namespace
}  // namespace kernel

HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type) {
  if (name == nullptr || type == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (module == nullptr) module = kernel::CurrentProcessImage();
  if (kernel::FindModule(module) == nullptr) return nullptr;
  const res::Table* table = kernel::ModuleResources(module);
  if (table == nullptr) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  bool typeFound = false;
  for (std::size_t i = 0; i < table->data.size(); ++i) {
    const res::Data& entry = table->data[i];
    if (!entry.type.Matches(type)) continue;
    typeFound = true;
    if (entry.name.Matches(name)) return kernel::EncodeResource(module, i);
  }
  SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const res::Data* data = kernel::DecodeResource(module, resource);
  if (data == nullptr) return nullptr;
  if (data->bytes.empty()) return &kernel::g_emptyResource;
  return const_cast<BYTE*>(data->bytes.data());
}

LPVOID LockResource(HGLOBAL resourceData) { return resourceData; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const res::Data* data = kernel::DecodeResource(module, resource);
  return data == nullptr ? 0 : static_cast<DWORD>(data->bytes.size());
}
