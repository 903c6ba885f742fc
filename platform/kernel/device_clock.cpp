// The device clock. Local time comes from one of three sources, chosen from
// the settings at first use:
//   host      the host's local time (no clock start configured);
//   running   the configured start, running on with the host's elapsed time;
//   virtual   the configured start (or the host's time at first use), moving
//             only when AdvanceClock is called (headless runs and tests).
// SetClock and AdvanceClock move local time by an offset on top of the
// source. Device milliseconds (GetTickCount, timers) are monotonic: elapsed
// host time, or in virtual mode only what AdvanceClock added.
#include <sys/time.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>

#include "platform/api/kernel.h"
#include "platform/kernel/civil_time.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/kernel_reset.h"
#include "platform/kernel/services.h"

namespace kernel {
namespace {

enum class ClockSource { Host, Running, Virtual };

struct ClockState {
  bool started = false;
  ClockSource source = ClockSource::Host;
  std::int64_t startLocalMs = 0;   // Running and Virtual: local time at start
  std::chrono::steady_clock::time_point bootTime;
  std::int64_t localOffsetMs = 0;   // SetClock / AdvanceClock on top of the source
  std::uint64_t advancedMs = 0;     // AdvanceClock total, for device milliseconds
  // Reading the clock is on the Today item's refresh query, which must cost
  // about one host clock reading. The host's conversion to local time and
  // the split into a SYSTEMTIME are done once per second and kept (each
  // alone would take as long as the reading): within one second only the
  // milliseconds move. The host's time zone is read once per process (as
  // localtime_r does), so a kept second never goes stale.
  time_t hostSecond = std::numeric_limits<time_t>::min();   // the host second converted last,
  std::int64_t hostSecondLocalMs = 0;                        // as local milliseconds
  std::int64_t localSecond = std::numeric_limits<std::int64_t>::min();   // the local second split last,
  SYSTEMTIME localSecondTime{};                                          // into its fields
};

ClockState& State() {
  static ClockState state;
  return state;
}

std::int64_t HostLocalMilliseconds(ClockState& state) {
  timeval now;
  gettimeofday(&now, nullptr);
  if (now.tv_sec != state.hostSecond) {
    std::tm local;
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    std::int64_t days = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                      static_cast<unsigned>(local.tm_mday));
    state.hostSecond = now.tv_sec;
    state.hostSecondLocalMs = ((days * 24 + local.tm_hour) * 60 + local.tm_min) * 60000 + local.tm_sec * 1000LL;
  }
  return state.hostSecondLocalMs + now.tv_usec / 1000;
}

ClockState& Started() {
  ClockState& state = State();
  if (state.started) return state;
  const device::Settings& settings = device::CurrentSettings();
  state = ClockState{};
  state.started = true;
  state.bootTime = std::chrono::steady_clock::now();
  bool hasStart = settings.clockStart.has_value() && IsValidSystemTime(*settings.clockStart);
  state.startLocalMs = hasStart ? SystemTimeToMilliseconds(*settings.clockStart) : HostLocalMilliseconds(state);
  state.source = settings.virtualClock ? ClockSource::Virtual : hasStart ? ClockSource::Running : ClockSource::Host;
  return state;
}

std::int64_t ElapsedHostMs(const ClockState& state) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - state.bootTime).count();
}

std::int64_t SourceLocalMs(ClockState& state) {
  switch (state.source) {
    case ClockSource::Host: return HostLocalMilliseconds(state);
    case ClockSource::Running: return state.startLocalMs + ElapsedHostMs(state);
    case ClockSource::Virtual: return state.startLocalMs;
  }
  return 0;
}

// The platform's SYSTEMTIME covers 1601..30827; the clock never leaves it.
std::int64_t ClampToSystemTimeRange(std::int64_t ms) {
  static const std::int64_t kFirst = DaysFromCivil(1601, 1, 1) * 86400000LL;
  static const std::int64_t kLast = DaysFromCivil(30828, 1, 1) * 86400000LL - 1;
  return ms < kFirst ? kFirst : ms > kLast ? kLast : ms;
}

}  // namespace

void AdvanceClock(DWORD milliseconds) {
  ClockState& state = Started();
  state.localOffsetMs += milliseconds;
  state.advancedMs += milliseconds;
}

void SetClock(const SYSTEMTIME& localTime) {
  if (!IsValidSystemTime(localTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  ClockState& state = Started();
  state.localOffsetMs = SystemTimeToMilliseconds(localTime) - SourceLocalMs(state);
}

std::uint64_t DeviceMilliseconds() {
  ClockState& state = Started();
  if (state.source == ClockSource::Virtual) return state.advancedMs;
  return static_cast<std::uint64_t>(ElapsedHostMs(state)) + state.advancedMs;
}

void ResetClock() { State() = ClockState{}; }

}  // namespace kernel

void GetLocalTime(SYSTEMTIME* systemTime) {
  if (systemTime == nullptr) return;
  kernel::ClockState& state = kernel::Started();
  const std::int64_t ms = kernel::ClampToSystemTimeRange(kernel::SourceLocalMs(state) + state.localOffsetMs);
  std::int64_t second = ms / 1000;
  if (ms % 1000 < 0) --second;
  if (second != state.localSecond) {
    state.localSecond = second;
    state.localSecondTime = kernel::MillisecondsToSystemTime(second * 1000);
  }
  *systemTime = state.localSecondTime;
  systemTime->wMilliseconds = static_cast<WORD>(ms - second * 1000);
}

DWORD GetTickCount() { return static_cast<DWORD>(kernel::DeviceMilliseconds()); }
