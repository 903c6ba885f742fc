// Runs the calendar on the device, headless, and reads back its screen.
//
// Each session has its own device folder under the system's temporary
// folder. Before the run a test may put a data file and a settings word in
// place; the run boots `pocketpc` with the program (Pelda.exe in
// "\Program Files\Pelda", installed from the ROM folder at boot), plays a script and
// keeps the screenshots it asked for. Screen pixels are the view's client
// pixels moved by the view's origin on the screen (below the task bar),
// which ViewOrigin reads from a window dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/calendar_dates.h"
#include "platform/api/wintypes.h"

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;   // 0x00RRGGBB
  bool Valid() const { return width > 0; }
  COLORREF At(int x, int y) const;  // RGB(...) form; white outside the picture
};

struct DeviceConfig {
  std::string screen = "240x320";
  std::string dpi = "96";
  std::string language = "0x0409";
  std::string clock = "2009-03-09 10:00:00";
  std::vector<std::string> extra;   // further options, e.g. "--first-day=0"
};

class DeviceSession {
 public:
  explicit DeviceSession(const std::string& name);
  ~DeviceSession();

  // Puts the data file in the install folder before the first boot.
  void WriteDates(const std::vector<DayNumber>& days);
  // Stores the settings word in the device's registry before the boot.
  bool WriteOptions(std::uint32_t options);
  // Removes a module from this session's own copy of the ROM.
  void RemoveModule(const std::string& name);
  // Cuts a module of this session's ROM to its first `size` bytes, as a
  // copy broken off in the middle would be.
  void CutModule(const std::string& name, std::uintmax_t size);

  // Boots with the program and runs the script lines; "SHOT name" lines
  // become screenshots that Shot(name) reads afterwards. The exit status.
  int Run(const DeviceConfig& config, const std::vector<std::string>& lines);
  Screenshot Shot(const std::string& name) const;
  // The text of a dump taken with "DUMP name".
  std::string Dump(const std::string& name) const;
  // Screen position of the month view's client origin, from a dump.
  bool ViewOrigin(const std::string& dumpName, POINT& origin) const;
  const std::string& Output() const { return output_; }

 private:
  std::string root_;
  std::string rom_;
  std::string output_;
};

// The ROM folder holds the built program and language modules.
bool CalendarModulesBuilt();
