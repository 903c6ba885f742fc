// What the data tool's end-to-end tests share: pelda-dates and the Python
// readers run through the shell, the places of a device folder the tool
// reads and writes, and the sample exports.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shell_command.h"

namespace pelda_dates_test {

namespace fs = std::filesystem;

using Outcome = test_support::ShellOutcome;

inline std::string Quoted(const std::string& s) { return test_support::ShellQuoted(s); }
inline Outcome Shell(const std::string& command) { return test_support::RunShell(command); }

// The whole file; "<missing>" when it cannot be read, so that a missing
// file never passes for an empty one.
inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file of tests/tools/samples.
inline fs::path Sample(const std::string& name) { return fs::path(PELDA_SOURCE_DIR) / "tests/tools/samples" / name; }

// Where the calendar keeps its data in a device folder.
inline fs::path InstallFolder(const fs::path& device) { return device / "Program Files" / "Pelda"; }
inline fs::path DataFile(const fs::path& device) { return InstallFolder(device) / "MCDates.dat"; }

// The shell line of pelda-dates on the device folder with this day as
// today, each argument quoted.
inline std::string ToolLine(const fs::path& device, const std::string& today, const std::vector<std::string>& args) {
  std::string command = Quoted(std::string(PELDA_BINARY_DIR) + "/pelda-dates") + " --device " +
                        Quoted(device.string()) + " --today " + today;
  for (const std::string& a : args) command += " " + Quoted(a);
  return command;
}

// The shell line that reads a calendar file with python3-icalendar of the
// distribution: a line an event, its kind, first day and the day after its
// last.
inline std::string ReadIcsLine(const fs::path& ics) {
  return "/usr/bin/python3 " + Quoted(std::string(PELDA_SOURCE_DIR) + "/tests/tools/read_ics.py") + " " +
         Quoted(ics.string());
}

}  // namespace pelda_dates_test
