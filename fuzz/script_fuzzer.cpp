// Device scripts, as `pocketpc --script` reads them. Whatever the text, the
// reader either names a bad line that exists, or gives lines whose fields
// lie in the ranges the front end relies on: coordinates a stylus message
// can carry, a known key, a wait of at most a day, a clock that exists, a
// non-empty program path and a picture or dump file of the right kind, with
// no NUL that would cut a path short where it is used.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/device/script.h"

namespace {

using fuzz::Check;

int DaysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

void CheckLine(const device::ScriptLine& line, int lineCount) {
  Check(line.number >= 1 && line.number <= lineCount, "a line number names a line of the text");
  switch (line.op) {
    case device::ScriptOp::Tap:
    case device::ScriptOp::Down:
    case device::ScriptOp::Up:
      Check(line.x >= 0 && line.x <= 32767 && line.y >= 0 && line.y <= 32767, "coordinates fit a stylus message");
      break;
    case device::ScriptOp::Key:
      Check(line.virtualKey != 0 && line.virtualKey < 256, "a key is a known virtual key");
      break;
    case device::ScriptOp::Type:
      Check(!line.text.empty(), "type has a text");
      break;
    case device::ScriptOp::Wait:
      Check(line.ms >= 0 && line.ms <= 86'400'000, "a wait is at most a day");
      break;
    case device::ScriptOp::Clock: {
      const SYSTEMTIME& t = line.time;
      Check(t.wYear >= 1601 && t.wYear <= 9999 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
                t.wDay <= DaysIn(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
                t.wDayOfWeek < 7,
            "a clock line names a moment that exists");
      break;
    }
    case device::ScriptOp::Run:
      Check(!line.text.empty() && line.text.find(u'\0') == std::u16string::npos, "run names a program, whole");
      break;
    case device::ScriptOp::Screenshot:
      Check(line.file.ends_with(".png") && line.file.find('\0') == std::string::npos, "a screenshot is a .png file");
      break;
    case device::ScriptOp::Dump:
      Check(line.file.ends_with(".json") && line.file.find('\0') == std::string::npos, "a dump is a .json file");
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int lineCount = 0;
  for (std::size_t at = 0; at < text.size(); ++lineCount) {
    const std::size_t end = text.find('\n', at);
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  std::vector<device::ScriptLine> lines;
  device::ScriptError error;
  if (!device::ParseScript(text, lines, error)) {
    Check(error.line >= 1 && error.line <= lineCount && !error.message.empty(), "a bad line is named and explained");
    return 0;
  }
  int previous = 0;
  for (const device::ScriptLine& line : lines) {
    CheckLine(line, lineCount);
    Check(line.number > previous, "lines keep their order");
    previous = line.number;
  }
  return 0;
}
