// The kernel's one table of objects behind HANDLE values: files, find
// searches, events and processes. A handle's value carries its slot and the
// slot's generation, so a closed handle whose slot was reused is refused.
#pragma once

#include <functional>
#include <memory>

#include "platform/api/kernel.h"

namespace kernel {

enum class ObjectKind { File, Find, Event, Process };

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  virtual ObjectKind Kind() const = 0;
};

// Null when the table is full (ERROR_NOT_ENOUGH_MEMORY is set).
HANDLE AddObject(std::unique_ptr<KernelObject> object);
// Null (and ERROR_INVALID_HANDLE set) for a handle that is not live.
KernelObject* LookupObject(HANDLE handle);
// The object behind the handle when it is of kind T; else null with ERROR_INVALID_HANDLE.
template <class T>
T* LookupObjectOf(HANDLE handle) {
  KernelObject* object = LookupObject(handle);
  if (object != nullptr && object->Kind() == T::kKind) return static_cast<T*>(object);
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}
// Destroys the object; false (ERROR_INVALID_HANDLE) when the handle is not live.
bool RemoveObject(HANDLE handle);
void ForEachObject(const std::function<void(KernelObject&)>& visit);

}  // namespace kernel
