// The device's speed, each hot path held against its physical floor.
//
// Every "ratio" row times the project's operation and its floor in the same
// iteration, one batch after the other, and reports both per operation and
// their quotient (counters project_ns, floor_ns, ratio); with repetitions
// the median of each is what counts. The floors are written here, next to
// the operations, so that a change to the project never moves them:
//   date round trip   the closed-form civil-date algorithm, one call each way
//   month paint       one plain 32-bit fill loop over a screen-sized buffer
//   FillRect          the same plain fill loop
//   Today query       one clock_gettime + localtime_r
// The paint and the query run on a real device booted in this process: the
// calendar program on top of the Today screen with its item, the host's
// clock, the dpi given with --dpi and a history of --history dates. The
// boot rows and the script rows time whole pocketpc processes. All keep
// their font answers in a cache folder of the benchmark's own.
//
//   pelda_bench [--dpi=N] [--history=N] [--smoke] [benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "model/calendar_dates.h"
#include "model/day_classification.h"
#include "model/cycle_history.h"
#include "model/history_file.h"
#include "platform/api/windows.h"
#include "platform/core/core.h"
#include "platform/core/frontend.h"
#include "platform/device/boot.h"
#include "platform/device/rom_location.h"
#include "platform/gdi/surface.h"
#include "platform/shell/installer.h"
#include "platform/shell/taskbar.h"
#include "platform/shell/today_screen.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Nanoseconds(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// Sums of one ratio row over its iterations; `per` operations per batch.
struct Pair {
  double project = 0;
  double floor = 0;
  void Report(benchmark::State& state, double per) const {
    const double n = static_cast<double>(state.iterations()) * per;
    state.counters["project_ns"] = project / n;
    state.counters["floor_ns"] = floor / n;
    state.counters["ratio"] = floor > 0 ? project / floor : 0;
  }
};

// ---- The floors -----------------------------------------------------------

struct Ymd {
  int y, m, d;
};

[[gnu::noinline]] Ymd FloorCivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return Ymd{static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

[[gnu::noinline]] long long FloorDaysFromCivil(Ymd date) {
  const long long y = date.y - (date.m <= 2);
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (date.m > 2 ? date.m - 3 : date.m + 9) + 2) / 5 + date.d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// One plain loop storing a 32-bit value into every pixel.
[[gnu::noinline]] void FloorFill(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
  for (std::size_t i = 0; i < count; ++i) pixels[i] = value;
  benchmark::ClobberMemory();
}

[[gnu::noinline]] int FloorClock() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local;
  localtime_r(&now.tv_sec, &local);
  return local.tm_mday;
}

// ---- Dates ----------------------------------------------------------------

constexpr long long Serial1904 = -24107;   // day number 0 as days since 1970-01-01

std::vector<int> ShuffledDays(int first, int last) {
  std::vector<int> days(static_cast<std::size_t>(last - first + 1));
  std::iota(days.begin(), days.end(), first);
  std::shuffle(days.begin(), days.end(), std::mt19937(20090325));
  return days;
}

[[gnu::noinline]] int ProjectRoundTrip(const std::vector<int>& days) {
  int sum = 0;
  for (int n : days) {
    PackedDate p = 0;
    PackedDateFromDayNumber(n, p);
    sum += DayNumberFromPackedDate(p);
  }
  return sum;
}

[[gnu::noinline]] long long FloorRoundTrip(const std::vector<int>& days) {
  long long sum = 0;
  for (int n : days) sum += FloorDaysFromCivil(FloorCivilFromDays(n + Serial1904)) - Serial1904;
  return sum;
}

// Day number -> packed date -> day number over every day 1904..2031 in
// random order; the counters also name the worst single year (each year's
// fastest batch against its floor's fastest).
void BM_DateRoundTrip(benchmark::State& state) {
  const std::vector<int> all = ShuffledDays(0, LastDayNumber);
  std::vector<std::vector<int>> years;
  for (int year = 1904, first = 0; year <= 2031; ++year) {
    const int length = civil::IsLeapYear(year) ? 366 : 365;
    years.push_back(ShuffledDays(first, first + length - 1));
    first += length;
  }
  Pair pair;
  std::vector<Pair> perYear(years.size());
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(ProjectRoundTrip(all));
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(FloorRoundTrip(all));
    auto t2 = Clock::now();
    pair.project += Nanoseconds(t1 - t0);
    pair.floor += Nanoseconds(t2 - t1);
    for (std::size_t y = 0; y < years.size(); ++y) {
      t0 = Clock::now();
      benchmark::DoNotOptimize(ProjectRoundTrip(years[y]));
      t1 = Clock::now();
      benchmark::DoNotOptimize(FloorRoundTrip(years[y]));
      t2 = Clock::now();
      // A year is a short batch: the fastest of its runs is kept, so that a
      // preemption does not decide its ratio.
      const double project = Nanoseconds(t1 - t0), floor = Nanoseconds(t2 - t1);
      if (perYear[y].project == 0 || project < perYear[y].project) perYear[y].project = project;
      if (perYear[y].floor == 0 || floor < perYear[y].floor) perYear[y].floor = floor;
    }
  }
  pair.Report(state, static_cast<double>(all.size()));
  double worst = 0;
  int worstYear = 0;
  for (std::size_t y = 0; y < years.size(); ++y) {
    const double r = perYear[y].project / perYear[y].floor;
    if (r > worst) {
      worst = r;
      worstYear = 1904 + static_cast<int>(y);
    }
  }
  state.counters["worst_year_ratio"] = worst;
  state.counters["worst_year"] = worstYear;
}
BENCHMARK(BM_DateRoundTrip)->Unit(benchmark::kMicrosecond);

// ---- Drawing --------------------------------------------------------------

// The project's full-screen FillRect on a 240 x 320 surface.
void BM_FillRectFullScreen(benchmark::State& state) {
  gdi::Framebuffer fb{240, 320, 0xFFFFFF};
  HDC dc = gdi::CreateSurfaceDC(&fb, POINT{0, 0}, {RECT{0, 0, 240, 320}});
  std::vector<std::uint32_t> plain(fb.pixels.size());
  const RECT all{0, 0, 240, 320};
  HBRUSH brushes[2] = {CreateSolidBrush(RGB(10, 20, 30)), CreateSolidBrush(RGB(30, 20, 10))};
  Pair pair;
  unsigned k = 0;
  for (auto _ : state) {
    ++k;
    const auto t0 = Clock::now();
    FillRect(dc, &all, brushes[k & 1]);
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    FloorFill(plain.data(), plain.size(), k);
    const auto t2 = Clock::now();
    pair.project += Nanoseconds(t1 - t0);
    pair.floor += Nanoseconds(t2 - t1);
  }
  pair.Report(state, 1);
  for (HBRUSH b : brushes) DeleteObject(b);
  gdi::DestroySurfaceDC(dc);
}
BENCHMARK(BM_FillRectFullScreen)->Unit(benchmark::kMicrosecond);

// What one paint of the month view draws besides fills: a disc, a band, a
// day number.
HFONT ShellFont(LONG height) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  const char16_t face[] = u"MS Shell Dlg";
  for (int i = 0; face[i] != 0; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirect(&lf);
}

void BM_PartDisc16(benchmark::State& state) {
  gdi::Framebuffer fb{240, 320, 0xFFFFFF};
  HDC dc = gdi::CreateSurfaceDC(&fb, POINT{0, 0}, {RECT{0, 0, 240, 320}});
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 100, 100));
  HBRUSH brush = CreateSolidBrush(RGB(255, 100, 100));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  for (auto _ : state) Ellipse(dc, 100, 100, 116, 116);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  gdi::DestroySurfaceDC(dc);
}
BENCHMARK(BM_PartDisc16);

void BM_PartGradientBand(benchmark::State& state) {
  gdi::Framebuffer fb{240, 320, 0xFFFFFF};
  HDC dc = gdi::CreateSurfaceDC(&fb, POINT{0, 0}, {RECT{0, 0, 240, 320}});
  TRIVERTEX v[2];
  v[0].x = 28;
  v[0].y = 7;
  v[0].Red = 244 * 255;
  v[0].Green = 197 * 255;
  v[0].Blue = 210 * 255;
  v[1].x = 211;
  v[1].y = 31;
  v[1].Red = 227 * 255;
  v[1].Green = 109 * 255;
  v[1].Blue = 141 * 255;
  GRADIENT_RECT mesh{0, 1};
  for (auto _ : state) GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
  gdi::DestroySurfaceDC(dc);
}
BENCHMARK(BM_PartGradientBand);

void BM_PartDayNumberText(benchmark::State& state) {
  gdi::Framebuffer fb{240, 320, 0xFFFFFF};
  HDC dc = gdi::CreateSurfaceDC(&fb, POINT{0, 0}, {RECT{0, 0, 240, 320}});
  HFONT font = ShellFont(-12);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  RECT cell{27, 60, 53, 78};
  for (auto _ : state) DrawText(dc, u"28", -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
  DeleteObject(font);
  gdi::DestroySurfaceDC(dc);
}
BENCHMARK(BM_PartDayNumberText);

// ---- The model ------------------------------------------------------------

// `count` dates the data file accepts: starts every 27 to 31 days from 2005
// while they fit, else spread evenly over the whole accepted range (every
// accepted day at the file's limit of MaxDataFileEntries).
std::vector<DayNumber> History(int count) {
  std::vector<DayNumber> days;
  constexpr int kFrom2005 = 36891;
  if (kFrom2005 + count * 31 <= LastAcceptedEntry) {
    for (int k = 0, day = kFrom2005; k < count; day += 27 + k % 5, ++k) days.push_back(static_cast<DayNumber>(day));
    return days;
  }
  const long long span = LastAcceptedEntry - FirstAcceptedEntry + 1;
  const long long n = std::min<long long>(count, span);
  for (long long k = 0; k < n; ++k) days.push_back(static_cast<DayNumber>(FirstAcceptedEntry + k * span / n));
  return days;
}

// One month grid over a history of range(0) dates, calendar rule and
// fixed-days rule.
void BM_MonthGrid(benchmark::State& state) {
  CycleHistory history;
  history.SetSize(0, HistoryGrowBy);
  for (DayNumber d : History(static_cast<int>(state.range(0)))) history.Add(d);
  const CycleStats stats = ComputeCycleStats(history);
  const OptionsWord options = state.range(1) ? (DefaultOptions | OPT_FIXED_DAYS) : DefaultOptions;
  const int months[2] = {40000, 44000};
  MonthGrid grid;
  int which = 0;
  for (auto _ : state) {
    const int first = months[which ^= 1];
    const CycleState cycle{history, stats, options, static_cast<DayNumber>(first), static_cast<DayNumber>(first + 3)};
    BuildMonthGrid(grid, first - 3, cycle);
    benchmark::DoNotOptimize(grid.GetData());
  }
  state.counters["dates"] = static_cast<double>(history.GetSize());
}
BENCHMARK(BM_MonthGrid)->ArgsProduct({{0, 260, 22280}, {0, 1}});

// ---- The device in this process -------------------------------------------

struct Device {
  bool smoke = false;   // --smoke: the whole-process rows run once each
  int dpi = 96;
  int history = 260;
  std::string root;
  std::string rom;
  std::string pocketpc;   // the executable, for the whole-process rows
  HWND view = nullptr;
  HWND todayItem = nullptr;
  int screenWidth = 240;
  int screenHeight = 320;
  int exitStatus = 0;
  bool ran = false;
};

Device& TheDevice() {
  static Device device;
  return device;
}

void WriteHistoryFile(const fs::path& folder, int count) {
  fs::create_directories(folder);
  std::ofstream out(folder / "MCDates.dat", std::ios::binary | std::ios::trunc);
  for (DayNumber d : History(count)) {
    const char bytes[2] = {static_cast<char>(d & 0xFF), static_cast<char>(d >> 8)};
    out.write(bytes, 2);
  }
}

// Erase and paint of the whole month view, with its grid, against one plain
// fill of a buffer the size of the screen.
void BM_MonthViewPaint(benchmark::State& state) {
  Device& device = TheDevice();
  if (device.view == nullptr) {
    state.SkipWithError("no month view");
    return;
  }
  std::vector<std::uint32_t> plain(static_cast<std::size_t>(device.screenWidth) * device.screenHeight);
  Pair pair;
  unsigned k = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    InvalidateRect(device.view, nullptr, TRUE);
    UpdateWindow(device.view);
    const auto t1 = Clock::now();
    FloorFill(plain.data(), plain.size(), ++k);
    const auto t2 = Clock::now();
    pair.project += Nanoseconds(t1 - t0);
    pair.floor += Nanoseconds(t2 - t1);
  }
  pair.Report(state, 1);
  state.counters["dpi"] = device.dpi;
  state.counters["dates"] = device.history;
}
BENCHMARK(BM_MonthViewPaint)->Unit(benchmark::kMicrosecond);

// The Today screen's idle question to the calendar's item when nothing has
// changed, on the host's clock; batches of 64 against 64 clock readings.
void BM_TodayIdleQuery(benchmark::State& state) {
  Device& device = TheDevice();
  if (device.todayItem == nullptr) {
    state.SkipWithError("no Today item");
    return;
  }
  TODAYLISTITEM record;
  record.hwndCustom = device.todayItem;
  record.cyp = 20;
  SendMessage(device.todayItem, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&record), 0);
  constexpr int kBatch = 64;
  Pair pair;
  for (auto _ : state) {
    LRESULT changed = 0;
    int day = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i)
      changed |= SendMessage(device.todayItem, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&record), 0);
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) day += FloorClock();
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(changed);
    benchmark::DoNotOptimize(day);
    pair.project += Nanoseconds(t1 - t0);
    pair.floor += Nanoseconds(t2 - t1);
  }
  pair.Report(state, kBatch);
}
BENCHMARK(BM_TodayIdleQuery);

// Reload of the history file as the Today item and the program do it.
void BM_HistoryReload(benchmark::State& state) {
  Device& device = TheDevice();
  const std::u16string path = u"\\Program Files\\Pelda\\MCDates.dat";
  CycleHistory history;
  CycleStats stats;
  for (auto _ : state) benchmark::DoNotOptimize(ReloadHistoryFile(path.c_str(), history, stats));
  state.counters["dates"] = static_cast<double>(history.GetSize());
  state.counters["file_dates"] = device.history;
}
BENCHMARK(BM_HistoryReload)->Unit(benchmark::kMicrosecond);

// ---- Whole processes ------------------------------------------------------

// Runs pocketpc with args, output discarded; the exit status. Its font
// answers are kept in cacheHome (XDG_CACHE_HOME), not in the user's own.
int RunPocketpc(const std::vector<std::string>& args, const std::string& cacheHome) {
  std::vector<char*> argv;
  std::string program = TheDevice().pocketpc;
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0) variables.emplace_back(*e);
  }
  variables.push_back("XDG_CACHE_HOME=" + cacheHome);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The cache folder of the timed runs: the first run keeps its font answers
// there and every later one takes them.
std::string KeptCache() { return (fs::path(TheDevice().root) / "cache").string(); }

std::vector<std::string> CalendarArgs(const std::string& folder, const std::string& script) {
  const Device& device = TheDevice();
  return {"--headless", "--device", folder, "--rom", device.rom, "--dpi", std::to_string(device.dpi), "--clock",
          "2009-03-09 10:00:00", "--run", "\\Program Files\\Pelda\\Pelda.exe", "--script", script};
}

// Headless boot to the calendar's first frame, then shut down: the whole
// process. Its device folder is installed, and its font answers kept, by a
// first run beforehand. With coldFonts no answers are kept (a first boot,
// or one after the host's fonts changed): every run starts fontconfig.
void BootToFirstFrame(benchmark::State& state, bool coldFonts) {
  const Device& device = TheDevice();
  const fs::path folder = fs::path(device.root) / "boot";
  const fs::path script = fs::path(device.root) / "empty.txt";
  std::ofstream(script).close();
  WriteHistoryFile(folder / "Program Files" / "Pelda", device.history);
  const auto args = CalendarArgs(folder.string(), script.string());
  // A file where the cache folder would be: nothing is ever kept there.
  const fs::path noCache = fs::path(device.root) / "no-cache";
  std::ofstream(noCache).close();
  const std::string cache = coldFonts ? noCache.string() : KeptCache();
  if (RunPocketpc(args, cache) != 0) {
    state.SkipWithError("pocketpc did not boot");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(RunPocketpc(args, cache));
  state.counters["goal_ms"] = 20;
}

void BM_BootToFirstFrame(benchmark::State& state) { BootToFirstFrame(state, false); }
void BM_BootWithoutKeptFonts(benchmark::State& state) { BootToFirstFrame(state, true); }

// Script lines per second: a script of 2,000 month steps against an empty
// one, both whole processes.
void BM_ScriptLines(benchmark::State& state) {
  const Device& device = TheDevice();
  const fs::path folder = fs::path(device.root) / "script";
  const fs::path empty = fs::path(device.root) / "empty.txt";
  const fs::path script = fs::path(device.root) / "lines.txt";
  constexpr int kLines = 2000;
  {
    std::ofstream(empty).close();
    std::ofstream out(script);
    for (int i = 0; i < kLines; ++i) out << (i % 2 == 0 ? "key right\n" : "wait 100\n");
  }
  WriteHistoryFile(folder / "Program Files" / "Pelda", device.history);
  if (RunPocketpc(CalendarArgs(folder.string(), empty.string()), KeptCache()) != 0) {
    state.SkipWithError("pocketpc did not boot");
    return;
  }
  double withLines = 0, without = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const int a = RunPocketpc(CalendarArgs(folder.string(), script.string()), KeptCache());
    const auto t1 = Clock::now();
    const int b = RunPocketpc(CalendarArgs(folder.string(), empty.string()), KeptCache());
    const auto t2 = Clock::now();
    if (a != 0 || b != 0) {
      state.SkipWithError("a script failed");
      return;
    }
    withLines += Nanoseconds(t1 - t0);
    without += Nanoseconds(t2 - t1);
  }
  const double lineSeconds = (withLines - without) / 1e9 / static_cast<double>(state.iterations());
  state.counters["lines_per_s"] = lineSeconds > 0 ? kLines / lineSeconds : 0;
}

// ---- Boot -----------------------------------------------------------------

// Reads and removes --dpi=N, --history=N and --smoke.
void TakeOwnOptions(int& argc, char** argv, Device& device) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--dpi=", 6) == 0) {
      device.dpi = std::atoi(argv[i] + 6);
    } else if (std::strcmp(argv[i], "--smoke") == 0) {
      device.smoke = true;
    } else if (std::strncmp(argv[i], "--history=", 10) == 0) {
      device.history = std::atoi(argv[i] + 10);
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
}

// Finds the calendar's month view (the window under the screen's middle)
// and the Today item, then runs every benchmark asked for, once.
bool RunOnFirstIdle() {
  Device& device = TheDevice();
  if (device.ran) return false;
  device.ran = true;
  device.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  device.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  device.view = WindowFromPoint(POINT{device.screenWidth / 2, device.screenHeight / 2});
  // The month view is the calendar's own window class; anything else there
  // (a message about the data file, say) would be timed in its place.
  WCHAR className[64] = {};
  GetClassName(device.view, className, 64);
  if (std::u16string_view(className).substr(0, 4) != u"Afx:") device.view = nullptr;
  for (const shell::TodayItemView& item : shell::TodayItems())
    if (item.window != nullptr) device.todayItem = item.window;
  benchmark::RunSpecifiedBenchmarks();
  core::RequestShutdown();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Device& device = TheDevice();
  TakeOwnOptions(argc, argv, device);
  benchmark::RegisterBenchmark("BM_BootToFirstFrame", BM_BootToFirstFrame)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(device.smoke ? 1 : 20);
  benchmark::RegisterBenchmark("BM_BootWithoutKeptFonts", BM_BootWithoutKeptFonts)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(device.smoke ? 1 : 20);
  benchmark::RegisterBenchmark("BM_ScriptLines", BM_ScriptLines)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(device.smoke ? 1 : 3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const fs::path self = fs::canonical("/proc/self/exe").parent_path();
  device.pocketpc = (self.parent_path() / "pocketpc").string();
  device.rom = (self.parent_path() / "rom").string();
  device.root = (fs::temp_directory_path() / ("pelda-bench-" + std::to_string(::getpid()))).string();
  const fs::path folder = fs::path(device.root) / "device";
  WriteHistoryFile(folder / "Program Files" / "Pelda", device.history);
  // The device in this process keeps its font answers beside the timed
  // runs' ones, not in the user's cache.
  setenv("XDG_CACHE_HOME", KeptCache().c_str(), 1);

  device::Options options;
  std::string error;
  if (!device::ParseOptions({"--headless", "--device", folder.string(), "--dpi", std::to_string(device.dpi),
                             "--run", "\\Program Files\\Pelda\\Pelda.exe", "--watchdog", "3600"},
                            device.rom, folder.string(), options, error)) {
    std::fprintf(stderr, "pelda_bench: %s\n", error.c_str());
    return 1;
  }
  // The host's clock, as on the handheld, not the scripts' virtual one.
  options.settings.virtualClock = false;
  options.settings.clockStart.reset();

  device::BootHooks hooks;
  hooks.install = [] { shell::InstallSystem(); };
  hooks.startShell = [] {
    shell::CreateTaskBar();
    shell::CreateTodayScreen();
  };
  hooks.onIdle = [] {
    const bool taskBar = shell::RefreshTaskBar();
    const bool today = shell::TodayScreenIdle();
    return RunOnFirstIdle() || taskBar || today;
  };
  hooks.stopShell = [] {
    shell::DestroyTodayScreen();
    shell::DestroyTaskBar();
  };
  const int status = device::RunDevice(options, hooks);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(device.root, ec);
  if (!device.ran) {
    std::fprintf(stderr, "pelda_bench: the device never reached the calendar (status %d)\n", status);
    return 1;
  }
  return 0;
}
