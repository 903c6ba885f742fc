#include "platform/kernel/handle_table.h"

#include <cstdint>
#include <vector>

#include "platform/kernel/kernel_reset.h"

namespace kernel {
namespace {

// Slot numbers use the low 16 bits of a handle (0 is never a slot, so no
// handle is null); the generation sits above them.
constexpr std::uintptr_t kSlotBits = 16;
constexpr std::size_t kMaxSlots = (1u << kSlotBits) - 1;

struct Slot {
  std::unique_ptr<KernelObject> object;
  std::uintptr_t generation = 1;
};

std::vector<Slot>& Slots() {
  static std::vector<Slot> slots;
  return slots;
}

HANDLE Encode(std::size_t index, std::uintptr_t generation) {
  return reinterpret_cast<HANDLE>((generation << kSlotBits) | (index + 1));
}

Slot* Decode(HANDLE handle) {
  auto value = reinterpret_cast<std::uintptr_t>(handle);
  std::uintptr_t slotNumber = value & kMaxSlots;
  std::vector<Slot>& slots = Slots();
  if (slotNumber == 0 || slotNumber > slots.size()) return nullptr;
  Slot& slot = slots[slotNumber - 1];
  if (slot.object == nullptr || slot.generation != (value >> kSlotBits)) return nullptr;
  return &slot;
}

}  // namespace

HANDLE AddObject(std::unique_ptr<KernelObject> object) {
  std::vector<Slot>& slots = Slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].object == nullptr) {
      slots[i].object = std::move(object);
      return Encode(i, slots[i].generation);
    }
  }
  if (slots.size() >= kMaxSlots) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  slots.push_back(Slot{std::move(object), 1});
  return Encode(slots.size() - 1, 1);
}

KernelObject* LookupObject(HANDLE handle) {
  Slot* slot = Decode(handle);
  if (slot == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return slot->object.get();
}

bool RemoveObject(HANDLE handle) {
  Slot* slot = Decode(handle);
  if (slot == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // Take the object out first: its destructor may look at the table.
  std::unique_ptr<KernelObject> object = std::move(slot->object);
  // Generations wrap well before they could reach the bits of INVALID_HANDLE_VALUE.
  slot->generation = (slot->generation % 0x7FFF) + 1;
  object.reset();
  return true;
}

void ForEachObject(const std::function<void(KernelObject&)>& visit) {
  for (Slot& slot : Slots()) {
    if (slot.object != nullptr) visit(*slot.object);
  }
}

void ResetHandleTable() {
  std::vector<Slot> old;
  old.swap(Slots());
  old.clear();
}

}  // namespace kernel

BOOL CloseHandle(HANDLE object) { return kernel::RemoveObject(object) ? TRUE : FALSE; }
