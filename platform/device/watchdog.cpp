#include "platform/device/watchdog.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace device {

Watchdog::Watchdog(std::string scriptName, std::chrono::milliseconds limit)
    : m_scriptName(std::move(scriptName)),
      m_limit(limit),
      m_busySince(std::chrono::steady_clock::now()),
      m_thread([this] { Watch(); }) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void Watchdog::NoteIdle() {
  std::lock_guard lock(m_mutex);
  m_busy = false;
}

void Watchdog::NoteBusy(int line) {
  {
    std::lock_guard lock(m_mutex);
    m_busy = true;
    m_line = line;
    m_busySince = std::chrono::steady_clock::now();
  }
  m_wake.notify_all();
}

void Watchdog::Watch() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    if (!m_busy) {
      m_wake.wait(lock);
      continue;
    }
    auto deadline = m_busySince + m_limit;
    if (std::chrono::steady_clock::now() >= deadline) {
      const long seconds = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(m_limit).count());
      if (m_line == 0) {
        std::fprintf(stderr, "%s: the device did not become idle within %ld s of booting\n", m_scriptName.c_str(),
                     seconds);
      } else {
        std::fprintf(stderr, "%s:%d: the device did not become idle within %ld s after this line\n",
                     m_scriptName.c_str(), m_line, seconds);
      }
      std::fflush(stderr);
      // The user-interface thread is stuck in the program's code; nothing
      // can unwind it, so the process ends here.
      _exit(kHungExitStatus);
    }
    m_wake.wait_until(lock, deadline);
  }
}

namespace {

// A signal handler can reach only globals: the crash report keeps its text
// ready, written once at install, and the running line as a lock-free atomic.
struct CrashReport {
  char scriptName[512] = {};
  std::atomic<int> line{0};
  struct sigaction previous[32] = {};
};
CrashReport g_crashReport;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void WriteText(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void OnCrash(int signal, siginfo_t* info, void* context) {
  char number[16];
  int line = g_crashReport.line.load();
  int n = 0;
  char digits[16];
  do {
    digits[n++] = static_cast<char>('0' + line % 10);
    line /= 10;
  } while (line > 0 && n < 15);
  for (int i = 0; i < n; ++i) number[i] = digits[n - 1 - i];
  number[n] = 0;
  WriteText("pocketpc: device crashed while running line ");
  WriteText(number);
  WriteText(" of ");
  WriteText(g_crashReport.scriptName);
  WriteText("\n");
  // Hand over to whoever handled the signal before (the sanitizer prints its
  // report) or, when nobody did, die of the signal as the default.
  struct sigaction& before = g_crashReport.previous[signal];
  if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
    before.sa_sigaction(signal, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN && before.sa_handler != nullptr) {
    before.sa_handler(signal);
  }
  std::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

void InstallCrashReport(const std::string& scriptName) {
  std::snprintf(g_crashReport.scriptName, sizeof g_crashReport.scriptName, "%s", scriptName.c_str());
  for (int signal : kCrashSignals) {
    struct sigaction action = {};
    action.sa_sigaction = OnCrash;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &g_crashReport.previous[signal]);
  }
}

void SetCrashReportLine(int line) { g_crashReport.line.store(line); }

}  // namespace device
