// Events (named and unnamed), process handles and waiting on them.
//
// An event lives as long as a handle to it is open; its name is free again
// after the last handle closes. Names are case-sensitive.
#include <map>
#include <memory>
#include <string>

#include "platform/api/kernel.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel_reset.h"
#include "platform/kernel/services.h"
#include "platform/kernel/wide_text.h"

namespace kernel {
namespace {

// The state behind an event, shared by every handle to it. Each EventObject holds it by
// shared_ptr, so a SetEvent through one handle is seen through the others.
struct Event {
  bool manualReset = false;
  bool signalled = false;
};

class EventObject final : public KernelObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Event;
  explicit EventObject(std::shared_ptr<Event> e) : event(std::move(e)) {}
  ObjectKind Kind() const override { return kKind; }
  std::shared_ptr<Event> event;
};

class ProcessObject final : public KernelObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Process;
  explicit ProcessObject(DWORD id) : processId(id) {}
  ObjectKind Kind() const override { return kKind; }
  DWORD processId;
};

struct EventTables {
  // Weak references, so that a name alone does not keep its event alive. The entry of a dead event
  // stays until FindNamed next looks for that name.
  std::map<std::u16string, std::weak_ptr<Event>> named;
  // An id without an entry counts as still running. Entries are dropped only by ResetEvents.
  std::map<DWORD, DWORD> exitCodes;   // processes that have ended
};

EventTables& Tables() {
  static EventTables tables;
  return tables;
}

// The live event of that name, or null (a dead entry is dropped).
std::shared_ptr<Event> FindNamed(const std::u16string& name) {
  auto& named = Tables().named;
  auto it = named.find(name);
  if (it == named.end()) return nullptr;
  std::shared_ptr<Event> event = it->second.lock();
  if (event == nullptr) named.erase(it);
  return event;
}

HANDLE AddEventHandle(std::shared_ptr<Event> event) { return AddObject(std::make_unique<EventObject>(std::move(event))); }

}  // namespace

HANDLE CreateProcessHandle(DWORD processId) { return AddObject(std::make_unique<ProcessObject>(processId)); }

void MarkProcessExited(DWORD processId, DWORD exitCode) { Tables().exitCodes[processId] = exitCode; }

// Leaves processId untouched when the handle is not a process handle.
bool ProcessIdOfHandle(HANDLE process, DWORD& processId) {
  KernelObject* object = LookupObject(process);
  if (object == nullptr || object->Kind() != ObjectKind::Process) return false;
  processId = static_cast<ProcessObject*>(object)->processId;
  return true;
}

// Forgets names and exit codes only. An event that still has an open handle goes on working but
// can no longer be found by name.
void ResetEvents() { Tables() = EventTables{}; }

}  // namespace kernel

// When the name is already in use, the caller gets a further handle to that event, and manualReset
// and initialState are ignored. ERROR_ALREADY_EXISTS against ERROR_SUCCESS is how the caller tells
// the two cases apart. A null or empty name makes an unnamed event.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  std::u16string eventName = name == nullptr ? std::u16string() : std::u16string(name, kernel::WideLength(name));
  if (eventName.size() >= MAX_PATH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!eventName.empty()) {
    if (std::shared_ptr<kernel::Event> existing = kernel::FindNamed(eventName)) {
      HANDLE handle = kernel::AddEventHandle(existing);
      if (handle != nullptr) SetLastError(ERROR_ALREADY_EXISTS);
      return handle;
    }
  }
  auto event = std::make_shared<kernel::Event>();
  event->manualReset = manualReset != FALSE;
  event->signalled = initialState != FALSE;
  HANDLE handle = kernel::AddEventHandle(event);
  if (handle == nullptr) return nullptr;
  // Entered only once the handle exists, so a failed call leaves no name behind.
  if (!eventName.empty()) kernel::Tables().named[eventName] = event;
  // Clears an older ERROR_ALREADY_EXISTS, which would make this new event look like an existing
  // one.
  SetLastError(ERROR_SUCCESS);
  return handle;
}

// The access and inherit arguments are ignored. Unlike CreateEvent, a missing name is an error
// here and nothing is created.
HANDLE OpenEvent(DWORD, BOOL, LPCWSTR name) {
  if (name == nullptr || name[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<kernel::Event> event = kernel::FindNamed(std::u16string(name, kernel::WideLength(name)));
  if (event == nullptr) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return kernel::AddEventHandle(event);
}

BOOL SetEvent(HANDLE event) {
  auto* object = kernel::LookupObjectOf<kernel::EventObject>(event);
  if (object == nullptr) return FALSE;
  object->event->signalled = true;
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto* object = kernel::LookupObjectOf<kernel::EventObject>(event);
  if (object == nullptr) return FALSE;
  object->event->signalled = false;
  return TRUE;
}

// Never blocks: the timeout is ignored and the answer comes at once from the current state. An
// unsignalled event or a running process gives WAIT_TIMEOUT whatever timeout was asked for.
DWORD WaitForSingleObject(HANDLE object, DWORD) {
  kernel::KernelObject* target = kernel::LookupObject(object);
  if (target == nullptr) return WAIT_FAILED;
  if (target->Kind() == kernel::ObjectKind::Event) {
    kernel::Event& event = *static_cast<kernel::EventObject*>(target)->event;
    if (!event.signalled) return WAIT_TIMEOUT;
    // An auto-reset event is used up by the wait that sees it: after one SetEvent the first wait
    // returns WAIT_OBJECT_0 and the next WAIT_TIMEOUT. A manual-reset event stays signalled until
    // ResetEvent.
    if (!event.manualReset) event.signalled = false;
    return WAIT_OBJECT_0;
  }
  if (target->Kind() == kernel::ObjectKind::Process) {
    DWORD id = static_cast<kernel::ProcessObject*>(target)->processId;
    // Waiting takes nothing from a process, so once it is marked as ended every later wait on it
    // succeeds until ResetEvents.
    return kernel::Tables().exitCodes.count(id) != 0 ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return WAIT_FAILED;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  auto* object = kernel::LookupObjectOf<kernel::ProcessObject>(process);
  if (object == nullptr) return FALSE;
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& codes = kernel::Tables().exitCodes;
  // No entry means the process has not been marked as ended, so the call still succeeds and
  // reports STILL_ACTIVE.
  auto it = codes.find(object->processId);
  *exitCode = it == codes.end() ? STILL_ACTIVE : it->second;
  return TRUE;
}
