// Runs the calendar on the device, headless, to drive its dialogs as a user
// would, and reads back what they left behind: window dumps (list lines,
// selections, check states, edit texts), screenshots, the bytes of
// "MCDates.dat" and the stored settings word.
//
// Each device has its own folder under the system's temporary folder. A
// script is a list of lines in the device's script language, plus two lines
// of our own: "DUMP name" and "SHOT name" write a dump or a screenshot that
// Dump(name) and Shot(name) read afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/calendar_dates.h"
#include "platform/api/wintypes.h"
#include "tests/platform/device/json_value.h"

namespace dialog_test {

using device::test::JsonValue;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;   // 0x00RRGGBB
  bool Valid() const { return width > 0; }
  COLORREF At(int x, int y) const;   // white outside the picture
};

struct Config {
  std::string screen = "240x320";
  std::string dpi = "96";
  std::string language = "0x0409";
  std::string clock = "2009-03-09 10:00:00";
};

class Device {
 public:
  explicit Device(const std::string& name);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Before a boot: the data file (absent until written) and the settings word.
  void WriteDates(const std::vector<DayNumber>& days);
  bool WriteOptions(std::uint32_t options);

  // After a run: the data file's bytes (nullopt when there is none) and the
  // stored settings word (nullopt when unset).
  std::optional<std::vector<std::uint8_t>> DataFileBytes() const;
  std::optional<std::uint32_t> StoredOptions() const;

  // Boots with the program and plays the lines. The exit status.
  int Run(const Config& config, const std::vector<std::string>& lines);
  std::optional<JsonValue> Dump(const std::string& name) const;
  Picture Shot(const std::string& name) const;
  const std::string& Output() const { return m_output; }

 private:
  std::string m_root;
  std::string m_rom;
  std::string m_output;
};

// The program and language modules and the device are built.
bool CalendarModulesBuilt();

// Every DayNumber as the data file stores it: two little-endian bytes each.
std::vector<std::uint8_t> FileBytes(const std::vector<DayNumber>& days);

// --- Reading a dump ----------------------------------------------------------

// The first window (depth first, over every top-level window) whose control
// id is id and, when className is not empty, whose class matches it
// (ignoring case). Null when there is none.
const JsonValue* FindControl(const JsonValue& dump, int id, const std::string& className = {});
// The first visible top-level window of class className (ignoring case).
const JsonValue* FindTopLevel(const JsonValue& dump, const std::string& className);
RECT RectOf(const JsonValue& window);
std::vector<std::string> ItemsOf(const JsonValue& control);

// Script lines.
std::string TapAt(int x, int y);
std::string TapCentre(const JsonValue& window);
// The left and right soft keys of the menu bar at the foot of the screen.
std::string TapSoftKey(const Config& config, int key);

}  // namespace dialog_test
