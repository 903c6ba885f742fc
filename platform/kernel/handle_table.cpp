/*
 * Keeps the single process-wide table of kernel objects and turns its failures into last-error
 * codes. The table owns what AddObject gives it until RemoveObject or a reset; lookups only lend a
 * pointer, which must not be used after the handle is closed.
 */
#include "platform/kernel/handle_table.h"

#include "platform/kernel/kernel_reset.h"

namespace kernel {
namespace {

TypedHandleTable<KernelObject, HANDLE>& Table() {
  static TypedHandleTable<KernelObject, HANDLE> table;
  return table;
}

}  // namespace

HANDLE AddObject(std::unique_ptr<KernelObject> object) {
  // Read before the move, because afterwards object may be empty; argument evaluation order would
  // not protect a call made inside Add.
  ObjectKind kind = object->Kind();
  HANDLE handle = Table().Add(std::move(object), kind);
  if (handle == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

KernelObject* LookupObject(HANDLE handle) {
  KernelObject* object = Table().Find(handle);
  if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

KernelObject* LookupObject(HANDLE handle, ObjectKind kind) {
  KernelObject* object = Table().Find(handle, kind);
  if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

bool RemoveObject(HANDLE handle) {
  // The object goes after its slot is free: its destructor may look at the table.
  std::unique_ptr<KernelObject> object = Table().Remove(handle);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  return true;
}

void ForEachObject(const std::function<void(KernelObject&)>& visit) {
  Table().ForEach([&](HANDLE, KernelObject& object) { visit(object); });
}

void ResetHandleTable() { Table().Reset(); }

}  // namespace kernel

BOOL CloseHandle(HANDLE object) { return kernel::RemoveObject(object) ? TRUE : FALSE; }
