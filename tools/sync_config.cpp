/*
 * Finds the settings file and reads its lines into SyncOptions and a device folder. Each line is
 * cut at '#', trimmed, split at its first '=' and matched against the known keys; the first bad
 * line ends the reading with an error naming it. Values from earlier lines are already set by
 * then, so options is not to be used after false.
 */
#include "tools/sync_config.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/kernel/host_file.h"

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ReadCount(const std::string& value, int low, int high, int& out) {
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(value.c_str(), &end, 10);
  // An empty value needs its own test: strtol gives 0 and *end is 0, which would pass where low is
  // 0. Text such as 12x fails on *end.
  if (value.empty() || *end != 0 || errno != 0 || n < low || n > high) return false;
  out = static_cast<int>(n);
  return true;
}

}  // namespace

std::string SyncConfigPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty XDG_CONFIG_HOME is ignored.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/pelda-dates/sync.conf";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] != 0 ? home : ".") + "/.config/pelda-dates/sync.conf";
}

bool ReadSyncConfig(const std::string& path, SyncOptions& options, std::string& device, std::string& error) {
  std::string text;
  if (!kernel::ReadRegularHostFile(path, text, 1u << 16)) {
    error = "cannot read " + path + ": " + std::strerror(errno) + " (give the calendar's URL, or name it there)";
    return false;
  }
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = Trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto equals = line.find('=');
    const std::string key = Trimmed(line.substr(0, equals));
    // npos + 1 is 0, so without this test a line with no '=' would give its whole text as the
    // value.
    const std::string value = equals == std::string::npos ? "" : Trimmed(line.substr(equals + 1));
    bool ok = equals != std::string::npos && !value.empty();
    if (ok && key == "url") {
      options.url = value;
    } else if (ok && key == "months") {
      ok = ReadCount(value, 1, 120, options.months);
    } else if (ok && key == "remind") {
      ok = ReadCount(value, 0, 60, options.remindDays);
    } else if (ok && key == "ca-file") {
      options.caFile = value;
    } else if (ok && key == "device") {
      device = value;
    } else {
      ok = false;
    }
    if (!ok) {
      error = path + ", line " + std::to_string(number) + ": expected url, months (1-120), remind (0-60), " +
              "ca-file or device = a value";
      return false;
    }
  }
  // Notices a file without a url only if options.url came in empty, as RunSync ensures.
  if (options.url.empty()) {
    error = path + " names no url";
    return false;
  }
  return true;
}
