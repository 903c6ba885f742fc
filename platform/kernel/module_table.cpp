#include "platform/kernel/module_table.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kernel {
namespace {

constexpr std::uintptr_t kSlotBits = 16;

struct Slot {
  std::optional<ModuleEntry> entry;
  std::uintptr_t generation = 1;
};

std::vector<Slot>& Slots() {
  static std::vector<Slot> slots;
  return slots;
}

HMODULE Encode(std::size_t index) {
  return reinterpret_cast<HMODULE>((Slots()[index].generation << kSlotBits) | (index + 1));
}

Slot* Decode(HMODULE module) {
  auto value = reinterpret_cast<std::uintptr_t>(module);
  std::uintptr_t number = value & 0xFFFF;
  if (number == 0 || number > Slots().size()) return nullptr;
  Slot& slot = Slots()[number - 1];
  if (!slot.entry || slot.generation != (value >> kSlotBits)) return nullptr;
  return &slot;
}

}  // namespace

ModuleEntry* FindModule(HMODULE module) {
  Slot* slot = Decode(module);
  if (slot == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &*slot->entry;
}

std::size_t ModuleSlotNumber(HMODULE module) { return reinterpret_cast<std::uintptr_t>(module) & 0xFFFF; }

HMODULE AddModule(ModuleEntry entry) {
  std::vector<Slot>& slots = Slots();
  std::size_t index = 0;
  while (index < slots.size() && slots[index].entry) ++index;
  if (index == slots.size()) {
    if (slots.size() >= 0xFFFF) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    slots.emplace_back();
  }
  slots[index].entry = std::move(entry);
  return Encode(index);
}

void RemoveModule(HMODULE module) {
  Slot* slot = Decode(module);
  if (slot == nullptr) return;
  slot->entry.reset();
  slot->generation = (slot->generation % 0x7FFF) + 1;
}

HMODULE FindModuleByHostPath(const std::string& hostPath) {
  std::vector<Slot>& slots = Slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].entry && slots[i].entry->library != nullptr && slots[i].entry->hostPath == hostPath) return Encode(i);
  }
  return nullptr;
}

void VisitModules(bool (*visit)(HMODULE, const ModuleEntry&, void*), void* context) {
  std::vector<Slot>& slots = Slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].entry && !visit(Encode(i), *slots[i].entry, context)) return;
  }
}

}  // namespace kernel
