/*
 * Parses the text of a device script into a list of ScriptLine values. ParseScript cuts the text
 * into lines, skips blank and comment lines and passes the others to ParseLine, which looks the
 * command up in ScriptCommands() and checks its arguments according to its op. The first bad line
 * ends the parse with its number and a message, and the caller receives lines only when all of
 * them were good.
 */
#include "platform/device/script.h"

#include <charconv>
#include <utility>

#include "platform/device/clock_text.h"
#include "platform/kernel/wide_text.h"

namespace device {

namespace {

// Counting the carriage return as a blank lets files with CRLF line ends parse like those with
// plain newlines.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Drops a trailing comment: a '#' at the start or after a blank.
std::string_view StripComment(std::string_view s) {
  // A '#' inside a word is kept, so "dump a#1.json" names the file a#1.json, while "tap 5 6 #
  // menu" is cut before the '#'.
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '#' && (i == 0 || IsBlank(s[i - 1]))) return s.substr(0, i);
  }
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// T is deduced from the limits and from out together, so they must agree. The wait command names
// std::int64_t explicitly because its limits are written as plain int literals.
template <typename T>
bool ReadNumber(std::string_view text, T low, T high, T& out) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  out = value;
  return true;
}

struct KeyName {
  const char* name;
  UINT vk;
};
// Names must be lower case, because EqualsIgnoringCase folds only the script's text. No entry may
// use code 0, which VirtualKeyOfName returns for an unknown name. "action" and "enter" are two
// names for one key.
constexpr KeyName kKeys[] = {
    {"softkey1", 0x70}, {"softkey2", 0x71}, {"action", 0x0D}, {"enter", 0x0D},  {"up", 0x26},
    {"down", 0x28},     {"left", 0x25},     {"right", 0x27},  {"tab", 0x09},    {"escape", 0x1B},
    {"backspace", 0x08}, {"delete", 0x2E}, {"space", 0x20},
};
constexpr std::string_view kShiftPrefix = "shift+";

// Folds only a, and only the letters A to Z, so b must already be lower case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// Coordinates stay within what a stylus message's LPARAM can carry.
constexpr int kMaxCoordinate = 32767;

// One non-comment line; false with a message.
bool ParseLine(std::string_view raw, ScriptLine& line, std::string& error) {
  std::string_view body = Trim(raw);
  size_t nameEnd = 0;
  while (nameEnd < body.size() && !IsBlank(body[nameEnd])) ++nameEnd;
  std::string_view name = body.substr(0, nameEnd);
  const ScriptCommand* command = nullptr;
  for (const ScriptCommand& c : ScriptCommands()) {
    // Command names are compared exactly, unlike key names: "Tap" is unknown, but "key Enter"
    // works.
    if (name == c.name) command = &c;
  }
  if (command == nullptr) {
    error = "unknown command '" + std::string(name) + "'";
    return false;
  }
  line.op = command->op;
  // Handled before the arguments are split, since splitting would lose blanks and cut the text at
  // a '#'. It reads raw because body has lost its trailing blanks.
  if (line.op == ScriptOp::Type) {
    // The text after exactly one separating blank, kept whole (blanks, '#').
    std::string_view rest = raw.substr(raw.find(name) + name.size());
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
    // A single remaining character is just the separating blank, so there is nothing to type.
    if (rest.empty() || rest.size() == 1) {
      error = "type needs a text";
      return false;
    }
    // Only the one separator is dropped: "type" followed by two blanks and "a" types a blank and
    // then "a".
    line.text = kernel::Utf8ToUtf16(rest.substr(1));
    return true;
  }
  std::vector<std::string_view> args = Words(StripComment(body.substr(nameEnd)));
  // Also guards the indexing below: args[0] and args[1] are read only after the count has matched.
  auto wantArgs = [&](size_t n, const char* usage) {
    if (args.size() == n) return true;
    error = std::string(command->name) + " expects " + usage;
    return false;
  };
  switch (line.op) {
    case ScriptOp::Tap:
    case ScriptOp::Down:
    case ScriptOp::Up:
      if (!wantArgs(2, "X Y")) return false;
      if (!ReadNumber(args[0], 0, kMaxCoordinate, line.x) || !ReadNumber(args[1], 0, kMaxCoordinate, line.y)) {
        error = "bad coordinates '" + std::string(args[0]) + " " + std::string(args[1]) + "'";
        return false;
      }
      return true;
    case ScriptOp::Key:
      if (!wantArgs(1, "a key name")) return false;
      // The size must exceed the prefix so that a key name remains. "Shift+Tab" sets shift and
      // looks up "Tab", giving 0x09; "shift+" alone is looked up whole and reported as unknown.
      if (args[0].size() > kShiftPrefix.size() && EqualsIgnoringCase(args[0].substr(0, kShiftPrefix.size()), kShiftPrefix)) {
        line.shift = true;
        args[0].remove_prefix(kShiftPrefix.size());
      }
      line.virtualKey = VirtualKeyOfName(args[0]);
      if (line.virtualKey == 0) {
        error = "unknown key '" + std::string(args[0]) + "'";
        return false;
      }
      return true;
    case ScriptOp::Wait:
      if (!wantArgs(1, "MS")) return false;
      // A day at most: longer waits are surely a typo.
      if (!ReadNumber<std::int64_t>(args[0], 0, 86'400'000, line.ms)) {
        error = "bad wait '" + std::string(args[0]) + "' (milliseconds, 0 to 86400000)";
        return false;
      }
      return true;
    case ScriptOp::Clock: {
      // The date and the time are separated by a blank, so the rest of the line is passed as one
      // piece instead of as words.
      std::string_view when = Trim(StripComment(body.substr(nameEnd)));
      if (!ParseClockText(when, line.time)) {
        error = "bad clock '" + std::string(when) + "' (YYYY-MM-DD HH:MM:SS)";
        return false;
      }
      return true;
    }
    case ScriptOp::Run: {
      // Device paths have blanks ("\\Program Files\\Pelda\\Pelda.exe"): the
      // path is the rest of the line, optionally in double quotes.
      std::string_view path = Trim(StripComment(body.substr(nameEnd)));
      // Quotes are removed only as a pair; a single one stays part of the path. An empty pair
      // leaves an empty path, which the next check refuses.
      if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
      if (path.empty()) {
        error = "run expects a device path";
        return false;
      }
      line.text = kernel::Utf8ToUtf16(path);
      return true;
    }
    case ScriptOp::Screenshot:
    case ScriptOp::Dump: {
      const char* suffix = line.op == ScriptOp::Screenshot ? ".png" : ".json";
      if (!wantArgs(1, line.op == ScriptOp::Screenshot ? "FILE.png" : "FILE.json")) return false;
      // The ending is compared with exact letter case. As the arguments were split at blanks, a
      // file name cannot contain one.
      if (!args[0].ends_with(suffix)) {
        error = std::string(command->name) + " file must end in " + suffix;
        return false;
      }
      line.file = std::string(args[0]);
      return true;
    }
    case ScriptOp::Type:
      // Type lines have already returned before the switch.
      break;
  }
  return true;
}

}  // namespace

// The order here is the order in the help text. ParseLine uses the name and the op, and the usage
// strings are joined into the summary by OptionsHelp.
const std::vector<ScriptCommand>& ScriptCommands() {
  static const std::vector<ScriptCommand> commands = {
      {"tap", ScriptOp::Tap, "tap X Y", "a stylus tap at screen pixel X, Y: down, then up once the device is idle"},
      {"down", ScriptOp::Down, "down X Y", "the stylus goes down at X, Y"},
      {"up", ScriptOp::Up, "up X Y", "the stylus comes up at X, Y"},
      {"key", ScriptOp::Key, "key NAME", "a hardware key pressed and released; shift+NAME holds Shift down meanwhile"},
      {"type", ScriptOp::Type, "type TEXT",
       "types the rest of the line after one blank, verbatim (blanks and # included), as characters"},
      {"wait", ScriptOp::Wait, "wait MS",
       "advances the virtual clock by MS milliseconds (at most a day); timers fire in order"},
      {"clock", ScriptOp::Clock, "clock YYYY-MM-DD HH:MM:SS", "sets the device clock"},
      {"run", ScriptOp::Run, "run DEVICEPATH",
       "starts a program; the path is the rest of the line, optionally in double quotes"},
      {"screenshot", ScriptOp::Screenshot, "screenshot FILE.png", "writes the screen to a host PNG file"},
      {"dump", ScriptOp::Dump, "dump FILE.json", "writes the window tree and the running programs as JSON"},
  };
  return commands;
}

std::vector<std::string> ScriptKeyNames() {
  std::vector<std::string> names;
  for (const KeyName& k : kKeys) names.push_back(k.name);
  return names;
}

UINT VirtualKeyOfName(std::string_view name) {
  for (const KeyName& k : kKeys) {
    if (EqualsIgnoringCase(name, k.name)) return k.vk;
  }
  return 0;
}

bool ParseScript(std::string_view content, std::vector<ScriptLine>& out, ScriptError& error) {
  std::vector<ScriptLine> lines;
  int number = 0;
  while (!content.empty()) {
    // Counts blank and comment lines too, so the number in an error matches what an editor shows.
    ++number;
    size_t end = content.find('\n');
    std::string_view raw = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    // A NUL would end a file name or device path early when it reaches the
    // host or the device as a terminated string: "dump out\0.json" would
    // write "out", a file of another name and kind than the line says.
    if (raw.find('\0') != std::string_view::npos) {
      error.line = number;
      error.message = "the line holds a NUL character";
      return false;
    }
    std::string_view body = Trim(raw);
    if (body.empty() || body.front() == '#') continue;
    ScriptLine line;
    line.number = number;
    // Receives raw, not body, because type needs the line's blanks untouched.
    if (!ParseLine(raw, line, error.message)) {
      error.line = number;
      return false;
    }
    lines.push_back(std::move(line));
  }
  // Assigned only after the last line has parsed, so on failure out keeps what it held before.
  out = std::move(lines);
  return true;
}

}  // namespace device
