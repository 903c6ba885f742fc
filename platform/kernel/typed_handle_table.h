// The one table behind every kind of handle the device gives out: kernel
// objects, modules, registry keys, windows, menus, device contexts and
// drawing objects. A handle names one slot, the slot's generation and the
// type of the object in it:
//
//   bits  0-15  slot number, from 1
//   bits 16-19  type (HandleType, never 0)
//   bits 20-30  generation, 1 to 2047; it moves on when the slot is freed
//
// So a handle is never null and never a small number (the system-colour
// brushes COLOR_x + 1, HWND_BOTTOM), never INVALID_HANDLE_VALUE and never a
// predefined registry key (0x8000000x). A handle kept after its object is
// gone, or given where another type is expected, finds nothing: two handles
// of different types never have the same value.
//
// A freed slot is used again only after kReuseDelay other slots
// have been freed (oldest first), so a handle's value comes back only after
// some two million objects of that table were made and destroyed, however
// often a program makes and deletes a brush in a loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace kernel {

enum class HandleType : std::uint8_t {
  File = 1,
  Find,
  Event,
  Process,
  Module,
  RegistryKey,
  Window,
  Menu,
  DeviceContext,
  Pen,
  Brush,
  Font,
  Icon,
};

// H is the handle's type as the API spells it (HANDLE, HWND, HGDIOBJ ...).
template <class T, class H>
class TypedHandleTable {
 public:
  static constexpr std::uintptr_t kSlotBits = 16;
  static constexpr std::uintptr_t kTypeBits = 4;
  static constexpr std::uintptr_t kGenerationBits = 11;
  static constexpr std::size_t kMaxSlots = (std::size_t{1} << kSlotBits) - 1;
  static constexpr std::size_t kReuseDelay = 1024;

  // The handle of the object, now in a free slot; null when the table is full.
  H Add(std::unique_ptr<T> object, HandleType type) {
    std::size_t index = slots_.size();
    if (!freed_.empty() && (freed_.size() > kReuseDelay || slots_.size() >= kMaxSlots)) {
      index = freed_.front();
      freed_.pop_front();
    } else if (slots_.size() < kMaxSlots) {
      slots_.emplace_back();
    } else {
      return nullptr;
    }
    Slot& slot = slots_[index];
    slot.object = std::move(object);
    slot.type = type;
    return Encode(index, slot);
  }

  // The live object behind the handle, or null.
  T* Find(H handle) const {
    const Slot* slot = Decode(handle);
    return slot != nullptr ? slot->object.get() : nullptr;
  }
  // Null also when the object is of another type.
  T* Find(H handle, HandleType type) const { return TypeOf(handle) == type ? Find(handle) : nullptr; }

  // Frees the slot: the handle and every copy of it go stale. The object is
  // handed back (null for a handle that is not live), so that its destructor
  // runs after the table is consistent and may look at it.
  std::unique_ptr<T> Remove(H handle) {
    Slot* slot = const_cast<Slot*>(Decode(handle));
    if (slot == nullptr) return nullptr;
    std::unique_ptr<T> object = std::move(slot->object);
    slot->generation = static_cast<std::uint16_t>(slot->generation % kMaxGeneration + 1);
    freed_.push_back(static_cast<std::size_t>(slot - slots_.data()));
    return object;
  }

  // Calls visit(handle, object) for every live object, in slot order. A
  // visit that answers false stops the walk.
  template <class F>
  void ForEach(F&& visit) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      Slot& slot = slots_[i];
      if (slot.object == nullptr) continue;
      if constexpr (std::is_same_v<decltype(visit(Encode(i, slot), *slot.object)), bool>) {
        if (!visit(Encode(i, slot), *slot.object)) return;
      } else {
        visit(Encode(i, slot), *slot.object);
      }
    }
  }

  // Destroys every object; the table is as new, generations included.
  void Reset() {
    std::vector<Slot> old;
    old.swap(slots_);
    freed_.clear();
    old.clear();   // destructors may look at the (now empty) table
  }

  static HandleType TypeOf(H handle) {
    return static_cast<HandleType>((Value(handle) >> kSlotBits) & ((std::uintptr_t{1} << kTypeBits) - 1));
  }
  // 1 to kMaxSlots for a handle of this table's layout, for values that
  // point into an object (a module's resources).
  static std::size_t SlotNumber(H handle) { return Value(handle) & kMaxSlots; }

 private:
  static constexpr std::uintptr_t kMaxGeneration = (std::uintptr_t{1} << kGenerationBits) - 1;

  struct Slot {
    std::unique_ptr<T> object;
    HandleType type = HandleType::File;
    std::uint16_t generation = 1;
  };

  static std::uintptr_t Value(H handle) { return reinterpret_cast<std::uintptr_t>(handle); }

  static H Encode(std::size_t index, const Slot& slot) {
    std::uintptr_t value = (static_cast<std::uintptr_t>(slot.generation) << (kSlotBits + kTypeBits)) |
                           (static_cast<std::uintptr_t>(slot.type) << kSlotBits) | (index + 1);
    return reinterpret_cast<H>(value);
  }

  const Slot* Decode(H handle) const {
    std::uintptr_t value = Value(handle);
    std::size_t number = value & kMaxSlots;
    if (number == 0 || number > slots_.size()) return nullptr;
    const Slot& slot = slots_[number - 1];
    if (slot.object == nullptr || TypeOf(handle) != slot.type ||
        (value >> (kSlotBits + kTypeBits)) != slot.generation) {
      return nullptr;
    }
    return &slot;
  }

  std::vector<Slot> slots_;
  std::deque<std::size_t> freed_;   // free slots, the longest free first
};

}  // namespace kernel
