// Guards a headless run: a device that stays busy too long after a script
// line (a program that never becomes idle) and a device that crashes are both
// reported with the script line that was running, and the run fails.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace device {

class Watchdog {
 public:
  // scriptName names the script in messages; limit is wall time.
  Watchdog(std::string scriptName, std::chrono::milliseconds limit);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // The device is idle and asks for the next input: the clock stops.
  void NoteIdle();
  // The device works on line (0: boot, before the first line): the clock runs.
  void NoteBusy(int line);

  // Exit status of a run the watchdog ended.
  static constexpr int kHungExitStatus = 3;

 private:
  void Watch();

  std::string m_scriptName;
  std::chrono::milliseconds m_limit;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_busy = true;
  bool m_stop = false;
  int m_line = 0;
  std::chrono::steady_clock::time_point m_busySince;
  std::thread m_thread;
};

// Installs handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT that print
// "device crashed while running line N of SCRIPT" and then hand the signal to
// the handler that was there before (the sanitizers' report, or death).
void InstallCrashReport(const std::string& scriptName);
// The line the crash report names (0: boot).
void SetCrashReportLine(int line);

}  // namespace device
