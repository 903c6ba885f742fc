// The device's one message queue and its loops.
//
// GetMessage and PeekMessage take, in this order: WM_QUIT of the running
// program (or of the whole device when it shuts down), posted messages,
// input (routed to its window when it is taken), WM_PAINT for a window with
// an update region (top-level windows back to front, parents before
// children), and WM_TIMER. When nothing is ready, GetMessage presents the
// screen if it changed and asks the front end to wait for input.
//
// Loops nest freely: a window procedure may run its own GetMessage loop
// (modal dialogs, popup menus) at any depth. PostQuitMessage marks the
// running program's quit; its innermost loop sees WM_QUIT first.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/core/window_system.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"

namespace core {
namespace {

enum class Taken { Message, Quit, Nothing };

bool InRange(UINT message, UINT low, UINT high) {
  if (low == 0 && high == 0) return true;
  return message >= low && message <= high;
}

bool ForFilter(HWND target, HWND filter) {
  if (filter == nullptr) return true;
  return target != nullptr && IsInSubtree(filter, target);
}

std::int64_t MsUntilNextTimer() {
  const auto& timers = State().timers;
  if (timers.empty()) return -1;
  std::uint64_t now = kernel::DeviceMilliseconds();
  std::uint64_t due = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
                        return a.due < b.due;
                      })->due;
  return due <= now ? 0 : static_cast<std::int64_t>(due - now);
}

Taken TakePosted(MSG* out, HWND filter, UINT low, UINT high, bool remove) {
  auto& posted = State().posted;
  for (auto it = posted.begin(); it != posted.end();) {
    if (it->hwnd != nullptr && Find(it->hwnd) == nullptr) {
      it = posted.erase(it);   // its window died after it was posted
      continue;
    }
    if ((filter == nullptr || ForFilter(it->hwnd, filter)) && InRange(it->message, low, high)) {
      *out = *it;
      out->pt = State().stylus;
      if (remove) posted.erase(it);
      return Taken::Message;
    }
    ++it;
  }
  return Taken::Nothing;
}

Taken TakeInput(MSG* out, HWND filter, UINT low, UINT high, bool remove) {
  auto& input = State().input;
  while (!input.empty()) {
    InputEvent event = input.front();
    MSG msg;
    if (!RouteInput(event, &msg, remove)) {
      input.pop_front();   // no window takes it
      continue;
    }
    // Input stays in order: a message the filter does not want blocks the ones behind it.
    if (!ForFilter(msg.hwnd, filter) || !InRange(msg.message, low, high)) return Taken::Nothing;
    if (remove) input.pop_front();
    *out = msg;
    return Taken::Message;
  }
  return Taken::Nothing;
}

HWND PaintableIn(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || !VisibleChain(hwnd)) return nullptr;
  if (!w->update.Empty() || w->frameNeeded) return hwnd;
  for (HWND child : w->children) {
    if (HWND found = PaintableIn(child)) return found;
  }
  return nullptr;
}

Taken TakePaint(MSG* out, HWND filter, UINT low, UINT high) {
  if (!InRange(WM_PAINT, low, high)) return Taken::Nothing;
  for (;;) {
    HWND hwnd = filter == nullptr ? NextWindowToPaint() : PaintableIn(filter);
    if (hwnd == nullptr) return Taken::Nothing;
    DrawFrameIfNeeded(hwnd);
    Window* w = Find(hwnd);
    if (w->update.Empty()) continue;   // only its frame needed drawing
    *out = MSG{};
    out->hwnd = hwnd;
    out->message = WM_PAINT;
    out->time = static_cast<DWORD>(kernel::DeviceMilliseconds());
    out->pt = State().stylus;
    return Taken::Message;
  }
}

Taken TakeTimer(MSG* out, HWND filter, UINT low, UINT high, bool remove) {
  if (!InRange(WM_TIMER, low, high)) return Taken::Nothing;
  auto& timers = State().timers;
  std::uint64_t now = kernel::DeviceMilliseconds();
  Timer* best = nullptr;
  for (Timer& t : timers) {
    if (t.due > now || !(filter == nullptr || ForFilter(t.hwnd, filter))) continue;
    if (best == nullptr || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
  }
  if (best == nullptr) return Taken::Nothing;
  *out = MSG{};
  out->hwnd = best->hwnd;
  out->message = WM_TIMER;
  out->wParam = best->id;
  out->lParam = reinterpret_cast<LPARAM>(best->proc);
  out->time = static_cast<DWORD>(now);
  out->pt = State().stylus;
  if (remove) best->due = now + std::max<UINT>(best->elapse, 1);
  return Taken::Message;
}

Taken TakeNext(MSG* out, HWND filter, UINT low, UINT high, bool remove) {
  WindowSystem& ws = State();
  Process& process = CurrentProcess();
  if (ws.shutdown || process.quitPending) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(process.exitCode);
    out->pt = ws.stylus;
    if (remove && !ws.shutdown) process.quitPending = false;
    return Taken::Quit;
  }
  Taken t = TakePosted(out, filter, low, high, remove);
  if (t == Taken::Nothing) t = TakeInput(out, filter, low, high, remove);
  if (t == Taken::Nothing) t = TakePaint(out, filter, low, high);
  if (t == Taken::Nothing) t = TakeTimer(out, filter, low, high, remove);
  if (t == Taken::Message && remove) {
    ws.lastMessagePos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(out->pt.x), static_cast<WORD>(out->pt.y)));
    ws.lastMessageTime = static_cast<LONG>(out->time);
  }
  return t;
}

void WaitForSomething() {
  WindowSystem& ws = State();
  PresentIfChanged();
  std::int64_t untilTimer = MsUntilNextTimer();
  if (ws.frontEnd != nullptr) {
    ws.frontEnd->WaitForInput(untilTimer);
    return;
  }
  // No front end (a test, or a program run without a device): only time can
  // bring anything, and only when a timer waits for it.
  if (untilTimer < 0) {
    std::fprintf(stderr, "pocketpc: a message loop waits for input but no front end can give any; shutting down\n");
    ws.shutdown = true;
    return;
  }
  if (device::CurrentSettings().virtualClock) {
    kernel::AdvanceClock(static_cast<DWORD>(untilTimer));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(untilTimer));
  }
}

bool StartWaiting() {
  // The device's top-level loop starts queued programs: let it see one.
  WindowSystem& ws = State();
  return !ws.pendingStarts.empty() && ws.processes.size() == 1 && ws.callDepth == 0;
}

}  // namespace

void PresentIfChanged() {
  WindowSystem& ws = State();
  if (!ws.screenChanged) return;
  ws.screenChanged = false;
  if (ws.frontEnd != nullptr) ws.frontEnd->Present(ws.screen);
}

void SetFrontEnd(FrontEnd* frontEnd) { State().frontEnd = frontEnd; }

gdi::Framebuffer& ScreenFramebuffer() { return State().screen; }

bool IsIdle() {
  WindowSystem& ws = State();
  for (const MSG& m : ws.posted) {
    if (m.hwnd == nullptr || Find(m.hwnd) != nullptr) return false;
  }
  if (!ws.input.empty()) return false;
  if (NextWindowToPaint() != nullptr) return false;
  return MsUntilNextTimer() != 0;
}

bool RunUntilIdle() {
  WindowSystem& ws = State();
  while (!ws.shutdown && !CurrentProcess().quitPending) {
    MSG msg;
    if (TakeNext(&msg, nullptr, 0, 0, true) != Taken::Message) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  PresentIfChanged();
  return !ws.shutdown;
}

void RequestShutdown() { State().shutdown = true; }
bool ShutdownRequested() { return State().shutdown; }

}  // namespace core

using namespace core;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != nullptr && FindOrFail(hwnd) == nullptr) return FALSE;
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = static_cast<DWORD>(kernel::DeviceMilliseconds());
  State().posted.push_back(m);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Process& process = CurrentProcess();
  process.quitPending = true;
  process.exitCode = exitCode;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (msg == nullptr) return -1;
  if (hwnd != nullptr && FindOrFail(hwnd) == nullptr) return -1;
  for (;;) {
    Taken t = TakeNext(msg, hwnd, filterMin, filterMax, true);
    if (t == Taken::Message) return TRUE;
    if (t == Taken::Quit) return FALSE;
    if (StartWaiting()) {
      *msg = MSG{};
      msg->message = WM_NULL;
      msg->pt = State().stylus;
      return TRUE;
    }
    if (hwnd != nullptr && Find(hwnd) == nullptr) return -1;
    WaitForSomething();
  }
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (msg == nullptr) return FALSE;
  Taken t = TakeNext(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
  return t == Taken::Nothing ? FALSE : TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    WindowSystem& ws = State();
    // The timer must still exist: a killed timer's message is not delivered.
    bool alive = std::any_of(ws.timers.begin(), ws.timers.end(),
                             [&](const Timer& t) { return t.hwnd == msg->hwnd && t.id == msg->wParam; });
    if (!alive) return 0;
    ++ws.callDepth;
    proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    --ws.callDepth;
    return 0;
  }
  if (msg->hwnd == nullptr || Find(msg->hwnd) == nullptr) return 0;
  LRESULT result = CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A procedure that did not paint loses its update region rather than
    // being asked again for ever.
    if (Window* w = Find(msg->hwnd); w != nullptr && !w->update.Empty()) ValidateRect(msg->hwnd, nullptr);
  }
  return result;
}

BOOL WaitMessage() {
  if (!IsIdle() || CurrentProcess().quitPending || State().shutdown) return TRUE;
  WaitForSomething();
  return TRUE;
}

DWORD GetMessagePos() { return State().lastMessagePos; }
LONG GetMessageTime() { return State().lastMessageTime; }

UINT RegisterWindowMessage(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) return 0;
  auto& table = State().registeredMessages;
  std::u16string key(name);
  auto it = table.find(key);
  if (it != table.end()) return it->second;
  UINT value = 0xC000 + static_cast<UINT>(table.size());
  if (value > 0xFFFF) return 0;
  table.emplace(key, value);
  return value;
}

BOOL MessageBeep(UINT) { return TRUE; }
