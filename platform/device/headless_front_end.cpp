/*
 * Plays a script into the device, one step for each idle point. WaitForInput first finishes the
 * steps queued for the current line and only then has StartLine take the next one, which either
 * acts at once or queues steps for RunStep. They share m_state, where steps holds what is left of
 * the current line and nextLine the place in the script. A failed line ends the run through Fail,
 * which asks for shutdown as the end of the script does.
 */
#include "platform/device/headless_front_end.h"

#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/kernel/services.h"

namespace device {

HeadlessFrontEnd::HeadlessFrontEnd(std::string scriptName, std::vector<ScriptLine> lines, ScriptServices services,
                                   std::unique_ptr<Watchdog> watchdog) {
  m_state.scriptName = std::move(scriptName);
  m_state.lines = std::move(lines);
  m_state.services = std::move(services);
  m_state.watchdog = std::move(watchdog);
}

void HeadlessFrontEnd::Fail(const std::string& message) {
  if (m_state.failure.empty()) {
    m_state.failure = m_state.scriptName + ":" + std::to_string(m_state.currentLine) + ": " + message;
  }
  m_state.finished = true;
  m_state.steps.clear();
  core::RequestShutdown();
}

void HeadlessFrontEnd::WaitForInput(std::int64_t msUntilNextTimer) {
  if (m_state.watchdog) m_state.watchdog->NoteIdle();
  // Whatever happens below gives the device work (or ends it): its clock runs.
  struct BusyAgain {
    State& state;
    // Runs on every return path below, so the watchdog gets the line number as it stands then,
    // which is the new line if one was started.
    ~BusyAgain() {
      if (state.watchdog) state.watchdog->NoteBusy(state.currentLine);
    }
  } busyAgain{m_state};

  if (m_state.finished) {
    // If a loop comes back here after the end, shutdown is asked for again and no more of the
    // script runs.
    core::RequestShutdown();
    return;
  }
  if (m_state.services.onIdle && m_state.services.onIdle()) return;
  if (!m_state.steps.empty()) {
    RunStep(m_state.steps.front(), msUntilNextTimer);
    return;
  }
  while (m_state.nextLine < m_state.lines.size()) {
    const ScriptLine& line = m_state.lines[m_state.nextLine++];
    m_state.currentLine = line.number;
    SetCrashReportLine(line.number);
    std::string error;
    if (!StartLine(line, error)) {
      Fail(error);
      return;
    }
    if (!m_state.steps.empty()) {
      // The first step shares the idle point at which its line started: a tap sends its down now
      // and its up at a later idle point, and the following line has to wait for another one after
      // that.
      RunStep(m_state.steps.front(), msUntilNextTimer);
      return;
    }
    // A line that only looked at the device (screenshot, dump) leaves it idle:
    // the next line may run at once.
    if (line.op != ScriptOp::Screenshot && line.op != ScriptOp::Dump) return;
  }
  m_state.finished = true;
  core::RequestShutdown();
}

void HeadlessFrontEnd::RunStep(Step& step, std::int64_t msUntilNextTimer) {
  switch (step.kind) {
    case Step::Kind::Stylus:
      core::InjectStylus(step.stylus, step.x, step.y);
      m_state.steps.pop_front();
      return;
    case Step::Kind::Key:
      core::InjectKey(step.virtualKey, step.down);
      m_state.steps.pop_front();
      return;
    case Step::Kind::Text:
      for (char16_t c : step.text) core::InjectChar(c);
      m_state.steps.pop_front();
      return;
    case Step::Kind::Advance: {
      // Up to the next timer at most, so each timer fires at its own time and
      // the device runs it before the clock moves on. A timer already due
      // (0) still moves the clock a millisecond so the wait always ends.
      std::int64_t step_ms = step.ms;
      // A negative msUntilNextTimer sets no limit. With 100 ms to wait and timers due in 30 and
      // then 50, three idle points advance the clock by 30, 50 and 20.
      if (msUntilNextTimer >= 0) step_ms = std::min(step_ms, std::max<std::int64_t>(msUntilNextTimer, 1));
      kernel::AdvanceClock(static_cast<DWORD>(step_ms));
      step.ms -= step_ms;
      // step refers to the front of the queue, so it must not be used after this pop.
      if (step.ms <= 0) m_state.steps.pop_front();
      return;
    }
  }
}

bool HeadlessFrontEnd::StartLine(const ScriptLine& line, std::string& error) {
  auto stylus = [&](core::StylusAction action) {
    Step s;
    s.kind = Step::Kind::Stylus;
    s.stylus = action;
    s.x = line.x;
    s.y = line.y;
    m_state.steps.push_back(s);
  };
  auto press = [&](UINT virtualKey, bool down) {
    Step s;
    s.kind = Step::Kind::Key;
    s.virtualKey = virtualKey;
    s.down = down;
    m_state.steps.push_back(s);
  };
  auto key = [&](bool down) {
    // Shift encloses the key: key(true) and then key(false) queue shift down, key down, key up,
    // shift up, which take four idle points.
    if (line.shift && down) press(VK_SHIFT, true);
    press(line.virtualKey, down);
    if (line.shift && !down) press(VK_SHIFT, false);
  };
  switch (line.op) {
    case ScriptOp::Tap:
      stylus(core::StylusAction::Down);
      stylus(core::StylusAction::Up);
      return true;
    case ScriptOp::Down:
      stylus(core::StylusAction::Down);
      return true;
    case ScriptOp::Up:
      stylus(core::StylusAction::Up);
      return true;
    case ScriptOp::Key:
      key(true);
      key(false);
      return true;
    case ScriptOp::Type: {
      Step s;
      s.kind = Step::Kind::Text;
      s.text = line.text;
      m_state.steps.push_back(s);
      return true;
    }
    case ScriptOp::Wait:
      // A wait of 0 queues nothing but still takes up an idle point, since WaitForInput returns
      // after it.
      if (line.ms > 0) {
        Step s;
        s.kind = Step::Kind::Advance;
        s.ms = line.ms;
        m_state.steps.push_back(s);
      }
      return true;
    case ScriptOp::Clock:
      kernel::SetClock(line.time);
      return true;
    case ScriptOp::Run:
      if (!m_state.services.startProgram) {
        error = "this device cannot start programs";
        return false;
      }
      return m_state.services.startProgram(line.text, error);
    case ScriptOp::Screenshot:
      return gdi::WritePng(core::ScreenFramebuffer(), line.file, &error);
    case ScriptOp::Dump: {
      std::vector<ProcessInfo> processes;
      // Without this service the dump gets an empty process list.
      if (m_state.services.processes) processes = m_state.services.processes();
      return WriteWindowDump(line.file, processes, error);
    }
  }
  return true;
}

}  // namespace device
