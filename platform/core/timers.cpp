// Timers on device time (kernel::DeviceMilliseconds: virtual in headless
// runs, so a script's wait decides when they fire).
//
// A due timer yields one WM_TIMER when the queue has nothing else to give;
// however long it was overdue, it fires once and is then due again a full
// period after the moment it fired, as on the platform.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/core/window_system.h"
#include "platform/kernel/services.h"

namespace core {

void KillProcessTimers(DWORD processId) {
  auto& timers = State().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const Timer& t) { return t.hwnd == nullptr && t.processId == processId; }),
               timers.end());
}

void KillTimersOf(HWND hwnd) {
  auto& timers = State().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
               timers.end());
}

}  // namespace core

using namespace core;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  WindowSystem& ws = State();
  if (hwnd != nullptr && FindOrFail(hwnd) == nullptr) return 0;
  std::uint64_t now = kernel::DeviceMilliseconds();
  if (hwnd == nullptr) {
    // A timer without a window gets an id of its own, unique among such timers.
    UINT_PTR fresh = 1;
    while (std::any_of(ws.timers.begin(), ws.timers.end(),
                       [&](const Timer& t) { return t.hwnd == nullptr && t.id == fresh; })) {
      ++fresh;
    }
    id = fresh;
  }
  for (Timer& t : ws.timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.elapse = elapseMs;
      t.proc = proc;
      t.due = now + elapseMs;
      return hwnd != nullptr ? 1 : id;
    }
  }
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.elapse = elapseMs;
  t.proc = proc;
  t.due = now + elapseMs;
  t.order = ws.timerOrder++;
  t.processId = CurrentProcessId();
  ws.timers.push_back(t);
  return hwnd != nullptr ? (id != 0 ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& timers = State().timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}
