// The in-process device with its window system: a TestDevice whose start
// and stop also drop the window system's state, and a front end that plays
// scripted steps each time a message loop waits for input.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/core/frontend.h"
#include "tests/support/test_device.h"

namespace test_support {

// Each wait of a message loop runs the next step. With no step left it
// shuts the device down, so a loop that waits for more than the script
// gives cannot hang a test; when advanceTimersWithinMs is set, a timer due
// within that many milliseconds is let run first by moving the clock on.
class ScriptedFrontEnd : public core::FrontEnd {
 public:
  void WaitForInput(std::int64_t msUntilNextTimer) override;
  void Present(const gdi::Framebuffer&) override { ++presents; }

  std::deque<std::function<void()>> steps;
  std::int64_t advanceTimersWithinMs = -1;   // -1: timers do not move the clock
  int waits = 0;
  int presents = 0;
  bool ranOut = false;
};

class WindowDevice : public TestDevice {
 public:
  ~WindowDevice() override;

  // Starts the device (TestDevice::Start) with frontEnd as its front end.
  bool Start(const std::string& name, device::Settings settings = VirtualClockSettings());
  void Stop();

  // Scripted input for modal loops: each is one or two steps.
  void ScriptTap(int x, int y);
  void ScriptKey(UINT vk);
  void ScriptStep(std::function<void()> step) { frontEnd.steps.push_back(std::move(step)); }

  ScriptedFrontEnd frontEnd;

 protected:
  void ResetState(bool stopping) override;
};

}  // namespace test_support
