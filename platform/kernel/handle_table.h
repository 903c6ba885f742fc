// The kernel's table of objects behind HANDLE values: files, find searches,
// events and processes. A handle carries its slot, the slot's generation and
// the object's kind (typed_handle_table.h), so a closed handle whose slot was
// reused, or a handle of another kind, is refused.
#pragma once

#include <functional>
#include <memory>

#include "platform/api/kernel.h"
#include "platform/kernel/typed_handle_table.h"

namespace kernel {

// The kinds of kernel object are their handle types.
using ObjectKind = HandleType;

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  virtual ObjectKind Kind() const = 0;
};

// Null when the table is full (ERROR_NOT_ENOUGH_MEMORY is set).
HANDLE AddObject(std::unique_ptr<KernelObject> object);
// Null (and ERROR_INVALID_HANDLE set) for a handle that is not live.
KernelObject* LookupObject(HANDLE handle);
// The same for a handle that must name an object of the kind given.
KernelObject* LookupObject(HANDLE handle, ObjectKind kind);
// The object behind the handle when it is of kind T; else null with ERROR_INVALID_HANDLE.
template <class T>
T* LookupObjectOf(HANDLE handle) {
  KernelObject* object = LookupObject(handle, T::kKind);
  return object != nullptr ? static_cast<T*>(object) : nullptr;
}
// Destroys the object; false (ERROR_INVALID_HANDLE) when the handle is not live.
bool RemoveObject(HANDLE handle);
void ForEachObject(const std::function<void(KernelObject&)>& visit);

}  // namespace kernel
