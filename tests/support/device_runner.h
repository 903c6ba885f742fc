// Runs the `pocketpc` executable headless with a script and reads back what
// the run left: screenshots, window dumps, its output, and the files and
// settings in its device folder.
//
// Each runner has a folder of its own under the system's temporary folder,
// removed with the runner: "device" is the device's storage, and runs start
// in the folder itself, so relative file names in a script land there. A
// script may use two lines of our own, "SHOT name" and "DUMP name", which
// write name.png and name.json that Shot(name) and Dump(name) read back.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/calendar_dates.h"
#include "platform/api/wintypes.h"
#include "tests/support/picture.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_dump.h"

namespace test_support {

// The calendar's program and language modules.
extern const std::vector<std::string> CALENDAR_MODULES;

// pocketpc and these modules of the ROM folder are built.
bool ModulesBuilt(const std::vector<std::string>& modules = CALENDAR_MODULES);

// The whole file's bytes ("" when it cannot be read).
std::string ReadText(const std::filesystem::path& path);

struct DeviceConfig {
  std::string screen = "240x320";
  std::string dpi = "96";
  std::string language = "0x0409";
  std::string clock = "2009-03-09 10:00:00";
  // The program started at boot; empty boots to the Today screen.
  std::string program = "\\Program Files\\Pelda\\Pelda.exe";
  std::vector<std::string> extra;   // further options, e.g. "--first-day=0"
  std::string environment;          // assignments put before the command, e.g. "LANG=C"
};

struct RunOutcome {
  int status = -1;       // exit status; -1 when the device died of a signal
  int signal = 0;
  std::string output;    // stdout and stderr together
};

class DeviceRunner {
 public:
  // romModules: the ROM modules copied into a ROM of the runner's own (so a
  // test may leave one out or cut one short); empty uses the built ROM folder.
  explicit DeviceRunner(const std::string& name, const std::vector<std::string>& romModules = CALENDAR_MODULES);
  DeviceRunner(const DeviceRunner&) = delete;
  DeviceRunner& operator=(const DeviceRunner&) = delete;

  const std::filesystem::path& Root() const { return m_root; }
  std::filesystem::path DeviceFolder() const { return m_root / "device"; }
  std::filesystem::path InstallFolder() const { return DeviceFolder() / "Program Files" / "Pelda"; }
  const std::string& Rom() const { return m_rom; }

  // Before a boot: the data file (absent until written) and the settings word.
  void WriteDates(const std::vector<DayNumber>& days);
  bool WriteOptions(std::uint32_t options);
  // After a run: the data file's bytes (nullopt when there is none) and the
  // stored settings word (nullopt when unset).
  std::optional<std::vector<std::uint8_t>> DataFileBytes() const;
  std::optional<std::uint32_t> StoredOptions() const;

  // A module of the runner's own ROM left out, or cut to its first `size`
  // bytes as a copy broken off in the middle would be.
  void RemoveModule(const std::string& name);
  void CutModule(const std::string& name, std::uintmax_t size);

  // Boots with the config and plays the lines. The exit status.
  int Run(const DeviceConfig& config, const std::vector<std::string>& lines);
  // pocketpc with exactly these arguments, started in Root(); environment:
  // assignments or "env -u NAME" put before the command.
  RunOutcome RunRaw(const std::vector<std::string>& args, const std::string& environment = "");
  // pocketpc with exactly these arguments, started in Root() without
  // waiting for it (a device that runs while a test looks at its folder):
  // its process, or -1. Its output goes to Root()/started.txt, so one
  // started device at a time. Finish waits for that device to end.
  pid_t Start(const std::vector<std::string>& args);
  RunOutcome Finish(pid_t device);
  // Writes the lines to Root()/script.txt (the shorthand lines expanded).
  void WriteScript(const std::vector<std::string>& lines) const;

  Picture Shot(const std::string& name) const { return ReadPng((m_root / (name + ".png")).string()); }
  std::optional<Json> Dump(const std::string& name) const { return ParseDump(DumpText(name)); }
  std::string DumpText(const std::string& name) const { return ReadText(m_root / (name + ".json")); }
  // Screen position of the month view's client origin, from a dump.
  bool ViewOrigin(const std::string& dumpName, POINT& origin) const;
  // The last run's output (stdout and stderr together).
  const std::string& Output() const { return m_output; }

 private:
  TempFolder m_folder;            // removed with the runner
  std::filesystem::path m_root;   // the folder as the device names it (links resolved)
  std::string m_rom;
  std::string m_output;
};

// Every DayNumber as the data file stores it: two little-endian bytes each.
std::vector<std::uint8_t> FileBytes(const std::vector<DayNumber>& days);

}  // namespace test_support
