// The headless front end: the device with no window, driven by a script.
//
// Supports: every script line (see script.h), one step per idle point (a tap
// is a stylus down, then idle, then the up, so a modal loop the down starts
// sees the up; a key is its down, idle, its up; typed text arrives as
// characters, WM_CHAR at the focus window), a virtual clock moved only by `wait`
// (in steps that end at each timer, so timers fire in order) and `clock`,
// screenshots and window-tree dumps, and the watchdog and crash reports.
// Does not support: showing anything (Present is ignored).
//
// The script runs inside the device's message loops: each time a loop finds
// nothing to do it calls WaitForInput, and that is when the next step runs.
// After the last line the device is asked to shut down.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/frontend.h"
#include "platform/device/script.h"
#include "platform/device/watchdog.h"
#include "platform/device/window_dump.h"

namespace device {

// What a script needs from the rest of the device.
struct ScriptServices {
  // Queues a program start; false with a reason when it cannot start.
  std::function<bool(const std::u16string& devicePath, std::string& error)> startProgram;
  std::function<std::vector<ProcessInfo>()> processes;
  // Runs before each idle point; true when it made work for the device (the
  // script then waits for the next idle point). The shell's task bar uses it.
  std::function<bool()> onIdle;
};

class HeadlessFrontEnd final : public core::FrontEnd {
 public:
  // scriptName is how messages name the script ("script.txt:LINE: ...").
  // A null watchdog runs unguarded (the device's own tests).
  HeadlessFrontEnd(std::string scriptName, std::vector<ScriptLine> lines, ScriptServices services,
                   std::unique_ptr<Watchdog> watchdog);

  void WaitForInput(std::int64_t msUntilNextTimer) override;
  void Present(const gdi::Framebuffer& screen) override {}

  // Every line ran, or a line failed.
  bool Finished() const { return m_state.finished; }
  // The first failure, as "script.txt:LINE: message"; empty when none.
  const std::string& Failure() const { return m_state.failure; }

 private:
  // One thing done at one idle point.
  struct Step {
    enum class Kind { Stylus, Key, Text, Advance } kind = Kind::Stylus;
    core::StylusAction stylus = core::StylusAction::Down;
    int x = 0, y = 0;
    UINT virtualKey = 0;
    bool down = true;
    std::u16string text;
    std::int64_t ms = 0;   // Advance: what is left to wait
  };

  struct State {
    std::string scriptName;
    std::vector<ScriptLine> lines;
    size_t nextLine = 0;
    int currentLine = 0;
    std::deque<Step> steps;   // what is left of the current line
    bool finished = false;
    std::string failure;
    ScriptServices services;
    std::unique_ptr<Watchdog> watchdog;
  };

  // Runs what a line does at once and queues the steps it needs.
  bool StartLine(const ScriptLine& line, std::string& error);
  void RunStep(Step& step, std::int64_t msUntilNextTimer);
  void Fail(const std::string& message);

  State m_state;
};

}  // namespace device
