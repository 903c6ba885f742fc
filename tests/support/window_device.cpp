/*
 * Runs a test against the window system without a real front end: whenever the message loop would
 * wait for input, the next scripted step runs instead. When the steps are used up, near timers may
 * still fire, and then the loop is told to shut down.
 */
#include "tests/support/window_device.h"

#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/kernel/services.h"
#include "platform/shell/device_reset.h"

namespace test_support {

void ScriptedFrontEnd::WaitForInput(std::int64_t msUntilNextTimer) {
  ++waits;
  if (steps.empty()) {
    // With a limit of 500, a timer due in 200 ms moves the clock by 200; one due in 500 ends the
    // run.
    if (advanceTimersWithinMs >= 0 && msUntilNextTimer >= 0 && msUntilNextTimer < advanceTimersWithinMs) {
      kernel::AdvanceClock(static_cast<DWORD>(msUntilNextTimer));
      return;
    }
    ranOut = true;
    core::RequestShutdown();
    return;
  }
  std::function<void()> step = std::move(steps.front());
  // Removed before it runs, so a step may add further steps.
  steps.pop_front();
  step();
}

// Stop has to run here, while this class's ResetState is still the one called; in the base
// destructor it no longer would be.
WindowDevice::~WindowDevice() { Stop(); }

bool WindowDevice::Start(const std::string& name, device::Settings settings) {
  if (!TestDevice::Start(name, std::move(settings))) return false;
  core::SetFrontEnd(&frontEnd);
  return true;
}

void WindowDevice::Stop() {
  if (!Running()) return;
  core::SetFrontEnd(nullptr);
  TestDevice::Stop();
}

void WindowDevice::ResetState(bool /*stopping*/) {
  // Every layer's state, top layer first, through the device's one reset.
  platform::ResetForTests();
}

void WindowDevice::ScriptTap(int x, int y) {
  ScriptStep([x, y] { core::InjectStylus(core::StylusAction::Down, x, y); });
  ScriptStep([x, y] { core::InjectStylus(core::StylusAction::Up, x, y); });
}

void WindowDevice::ScriptKey(UINT vk) {
  ScriptStep([vk] {
    core::InjectKey(vk, true);
    core::InjectKey(vk, false);
  });
}

}  // namespace test_support
