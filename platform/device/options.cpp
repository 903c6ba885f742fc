/*
 * Turns command-line arguments into an Options value and writes the --help text from one table.
 * Each row holds the option's wording and two callbacks: apply parses a value into an Options,
 * show reads the setting back as text. ParseOptions finds the row for each argument and runs apply
 * on a local copy of the defaults; DescribeOptions runs show on defaults that nothing has changed.
 * Parsing and help therefore start from the same values, and a row added to the table appears in
 * both. The script lines in the help come from ScriptCommands().
 */
#include "platform/device/options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/device/clock_text.h"
#include "platform/device/script.h"
#include "platform/kernel/host_folders.h"
#include "platform/kernel/wide_text.h"

namespace device {

namespace {

// Whole decimal number in [low, high].
bool ReadInt(std::string_view text, int low, int high, int& out) {
  // std::from_chars skips no blanks and takes no plus sign, and the check on end refuses trailing
  // text such as "12px". Empty or overflowing text sets ec. out is written only on success.
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

// "0x0409" or "1033".
bool ReadLangId(std::string_view text, LANGID& out) {
  int base = 10;
  // std::from_chars does not understand a "0x" prefix even in base 16, so it is cut off first:
  // "0x0409" becomes "0409" in base 16, which is 1033. A bare "0x" keeps base 10 and then fails at
  // the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The upper limit keeps the cast to the 16-bit LANGID from dropping bits. Zero is refused like
  // malformed text, and so is a minus sign, because value is unsigned.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 0xFFFF) {
    return false;
  }
  out = static_cast<LANGID>(value);
  return true;
}

// "WxH" or, with allowSingle, "N" meaning N for both.
bool ReadPair(std::string_view text, char separator, bool allowSingle, int low, int high, int& a, int& b) {
  // The split is at the first separator, so in "1x2x3" the second part is "2x3" and ReadInt
  // refuses it. When only the second number is bad, a has already been written; ParseOptions
  // discards its whole copy in that case.
  size_t at = text.find(separator);
  if (at == std::string_view::npos) {
    if (!allowSingle || !ReadInt(text, low, high, a)) return false;
    b = a;
    return true;
  }
  return ReadInt(text.substr(0, at), low, high, a) && ReadInt(text.substr(at + 1), low, high, b);
}

// One entry of the command line. Its default is never written down twice:
// help shows what `show` reads from the options before any was applied.
struct OptionEntry {
  const char* name;
  const char* valueName;   // nullptr: a flag without a value
  const char* help;
  // Applies the value; false when it is malformed (the caller words the error).
  std::function<bool(std::string_view, Options&)> apply;
  // The setting this option sets, as text; empty for nothing worth showing.
  std::function<std::string(const Options&)> show;
};

// Shown in place of a value for settings whose optional is empty, meaning that the user interface
// language decides.
constexpr const char* kLanguageDefault = "the language's";

// T is deduced from both arguments, so the function passed must take exactly const T&. That is why
// OnOff and Number take their small arguments by reference.
template <typename T>
std::string OrLanguage(const std::optional<T>& value, std::string (*text)(const T&)) {
  return value ? text(*value) : kLanguageDefault;
}

std::string OnOff(const bool& on) { return on ? "on" : "off"; }
std::string Number(const int& n) { return std::to_string(n); }

// Prints the same form that --clock asks for, with zero padding, such as 2005-03-07 09:05:00. The
// weekday and the milliseconds are left out.
std::string ClockText(const SYSTEMTIME& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  return text;
}

std::string HexLanguage(LANGID id) {
  // Eight bytes hold "0x", four hex digits and the terminator, since a LANGID never needs more
  // than four digits.
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(id));
  return text;
}

std::string OrNone(const std::string& value, const char* none) { return value.empty() ? none : value; }

// The apply callbacks use "check && (assignment, true)": a refused value leaves the setting alone
// and yields false, an accepted one is stored and yields true. Flags get an empty value and ignore
// it. A flag and its "--no-" partner write the same optional, so the later one on the command line
// wins, and giving neither leaves the choice to the language.
const std::vector<OptionEntry>& OptionTable() {
  // Built on the first call and shared afterwards. ParseOptions relies on this when it compares
  // iterators obtained from separate calls.
  static const std::vector<OptionEntry> table = {
      {"--device", "DIR", "host folder behind the device root; created when missing",
       [](std::string_view v, Options& o) { return !v.empty() && (o.settings.deviceFolder = v, true); },
       [](const Options& o) { return o.settings.deviceFolder; }},
      {"--rom", "DIR", "folder holding the built modules the installer copies",
       [](std::string_view v, Options& o) { return !v.empty() && (o.settings.romFolder = v, true); },
       [](const Options& o) { return o.settings.romFolder; }},
      {"--screen", "WxH", "screen size in pixels",
       [](std::string_view v, Options& o) {
         // Both sizes are required and the 'x' must be lower case: "240x320" is accepted, "240"
         // and "240X320" are not.
         return ReadPair(v, 'x', false, 64, 4096, o.settings.screenWidth, o.settings.screenHeight);
       },
       [](const Options& o) { return Number(o.settings.screenWidth) + "x" + Number(o.settings.screenHeight); }},
      {"--dpi", "N|X,Y", "logical resolution, one value for both axes or one per axis",
       [](std::string_view v, Options& o) { return ReadPair(v, ',', true, 24, 960, o.settings.dpiX, o.settings.dpiY); },
       [](const Options& o) {
         // Equal axes are shown as one number, a form --dpi also accepts: 96 and 96 give "96", 96
         // and 192 give "96,192".
         return o.settings.dpiX == o.settings.dpiY ? Number(o.settings.dpiX)
                                                   : Number(o.settings.dpiX) + "," + Number(o.settings.dpiY);
       }},
      {"--border", "N", "window border width in pixels",
       [](std::string_view v, Options& o) { return ReadInt(v, 0, 16, o.settings.borderWidth); },
       [](const Options& o) { return Number(o.settings.borderWidth); }},
      {"--language", "LANGID", "user-interface language, hex (0x0804) or decimal",
       [](std::string_view v, Options& o) { return ReadLangId(v, o.settings.uiLanguage); },
       [](const Options& o) { return HexLanguage(o.settings.uiLanguage); }},
      {"--date-order", "N", "short date order: 0 month-day-year, 1 day-month-year, 2 year-month-day",
       [](std::string_view v, Options& o) {
         // ReadInt needs a plain int to write to, while the setting is an optional that must stay
         // empty unless the value is good.
         int n;
         return ReadInt(v, 0, 2, n) && (o.settings.dateOrder = n, true);
       },
       [](const Options& o) { return OrLanguage(o.settings.dateOrder, Number); }},
      {"--date-separator", "S", "date separator, 1 to 3 characters",
       [](std::string_view v, Options& o) {
         std::u16string s = kernel::Utf8ToUtf16(v);
         // The length counts UTF-16 units, so a character outside the basic plane uses two of the
         // three.
         return !s.empty() && s.size() <= 3 && (o.settings.dateSeparator = s, true);
       },
       [](const Options& o) {
         // The separator is kept as UTF-16 and has to be converted for the help text, so
         // OrLanguage with a plain formatter does not fit here.
         return o.settings.dateSeparator ? kernel::Utf16ToUtf8(*o.settings.dateSeparator) : kLanguageDefault;
       }},
      {"--first-day", "N", "first day of the week: 0 Monday .. 6 Sunday",
       [](std::string_view v, Options& o) {
         int n;
         return ReadInt(v, 0, 6, n) && (o.settings.firstDayOfWeek = n, true);
       },
       [](const Options& o) { return OrLanguage(o.settings.firstDayOfWeek, Number); }},
      {"--day-leading-zero", nullptr, "write days below 10 with a leading zero",
       [](std::string_view, Options& o) { return o.settings.dayLeadingZero = true, true; },
       [](const Options& o) { return OrLanguage(o.settings.dayLeadingZero, OnOff); }},
      {"--no-day-leading-zero", nullptr, "write days below 10 without a leading zero",
       [](std::string_view, Options& o) { return o.settings.dayLeadingZero = false, true; },
       [](const Options& o) { return OrLanguage(o.settings.dayLeadingZero, OnOff); }},
      {"--month-leading-zero", nullptr, "write months below 10 with a leading zero",
       [](std::string_view, Options& o) { return o.settings.monthLeadingZero = true, true; },
       [](const Options& o) { return OrLanguage(o.settings.monthLeadingZero, OnOff); }},
      {"--no-month-leading-zero", nullptr, "write months below 10 without a leading zero",
       [](std::string_view, Options& o) { return o.settings.monthLeadingZero = false, true; },
       [](const Options& o) { return OrLanguage(o.settings.monthLeadingZero, OnOff); }},
      {"--clock", "\"YYYY-MM-DD HH:MM:SS\"", "device clock at boot, local time",
       [](std::string_view v, Options& o) {
         SYSTEMTIME t;
         // Uses the same ParseClockText as the script's clock line, so both accept the same text.
         return ParseClockText(v, t) && (o.settings.clockStart = t, true);
       },
       [](const Options& o) {
         return o.settings.clockStart ? ClockText(*o.settings.clockStart) : std::string("the host's local time");
       }},
      {"--run", "DEVICEPATH", "program started at boot, e.g. \"\\Program Files\\Pelda\\Pelda.exe\"",
       [](std::string_view v, Options& o) { return !v.empty() && (o.runPath = v, true); },
       [](const Options& o) { return OrNone(o.runPath, "none: the Today screen"); }},
      {"--headless", nullptr, "no window; a virtual clock that only script lines move",
       [](std::string_view, Options& o) { return o.headless = true, true; },
       [](const Options& o) { return OnOff(o.headless); }},
      {"--script", "FILE", "run the script's lines headless, then shut down (implies --headless)",
       [](std::string_view v, Options& o) { return !v.empty() && (o.scriptPath = v, o.headless = true, true); },
       [](const Options& o) { return OrNone(o.scriptPath, "none"); }},
      {"--scale", "N", "window zoom, 1 to 16; the window can be resized to another zoom",
       [](std::string_view v, Options& o) { return ReadInt(v, 1, 16, o.scale); },
       [](const Options& o) {
         // Zero means that no zoom was chosen. The defaults still hold it when the help is
         // written, so the text names the zoom that FittingScale would give for the default
         // screen.
         if (o.scale != 0) return Number(o.scale);
         return "what fits the desktop: " + Number(FittingScale(o.settings.screenWidth, o.settings.screenHeight)) +
                " for " + Number(o.settings.screenWidth) + "x" + Number(o.settings.screenHeight);
       }},
      {"--screenshot-at-exit", "FILE.png", "write the screen to this host file when the device stops",
       [](std::string_view v, Options& o) { return !v.empty() && (o.screenshotAtExit = v, true); },
       [](const Options& o) { return OrNone(o.screenshotAtExit, "none"); }},
      {"--watchdog", "SECONDS", "wall time a script line may take before the device counts as hung",
       [](std::string_view v, Options& o) { return ReadInt(v, 1, 3600, o.watchdogSeconds); },
       [](const Options& o) { return Number(o.watchdogSeconds); }},
      {"--help", nullptr, "show this text and exit",
       [](std::string_view, Options& o) { return o.help = true, true; },
       [](const Options&) { return std::string(); }},
      {"--version", nullptr, "show the version and exit",
       [](std::string_view, Options& o) { return o.version = true, true; },
       [](const Options&) { return std::string(); }},
  };
  return table;
}

// The options before any argument is applied.
Options DefaultOptions(const std::string& romFolder, const std::string& deviceFolder) {
  // The one place where parsing and help get their starting values. Changing a default here or in
  // Options changes both.
  Options o;
  o.settings.romFolder = romFolder;
  o.settings.deviceFolder = deviceFolder;
  return o;
}

}  // namespace

std::string DefaultDeviceFolder() {
  const std::string data = kernel::UserFolder("XDG_DATA_HOME", ".local/share");
  // When UserFolder returns nothing, the path becomes relative to the current directory.
  return (data.empty() ? "./.local/share" : data) + "/pocketpc";
}

int FittingScale(int screenWidth, int screenHeight) {
  // A desktop of at least 1280x720 is assumed; never smaller than 1.
  int scale = std::min(1280 / std::max(screenWidth, 1), 720 / std::max(screenHeight, 1));
  // Whole-number division picks the largest zoom that fits each axis, and the smaller one counts.
  // 240x320 gives min(5, 2) = 2; 64x64 gives min(20, 11) = 11, capped to 4; 1920x1080 gives 0,
  // raised to 1. The inner std::max calls prevent a division by zero.
  return std::clamp(scale, 1, 4);
}

bool ParseOptions(const std::vector<std::string>& args, const std::string& defaultRomFolder,
                  const std::string& defaultDeviceFolder, Options& out, std::string& error) {
  // All changes go to this copy, and out is assigned only at the very end, so a failed call leaves
  // the caller's options as they were. Arguments apply from left to right, so a repeated option
  // keeps its last value.
  Options o = DefaultOptions(defaultRomFolder, defaultDeviceFolder);
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view inlineValue;
    bool hasInline = false;
    // The split is at the first '=', so a value may contain more of them: "--device=/a=b" gives
    // "/a=b". Arguments without the leading "--" are not split.
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInline = true;
    }
    // Names must match exactly; abbreviations and other letter case are not recognised.
    auto entry = std::find_if(OptionTable().begin(), OptionTable().end(), [&](const OptionEntry& s) { return arg == s.name; });
    if (entry == OptionTable().end()) {
      error = arg.starts_with("-") ? "unknown option '" + std::string(arg) + "'"
                                   : "unexpected argument '" + std::string(arg) + "'";
      return false;
    }
    std::string_view value;
    if (entry->valueName == nullptr) {
      // hasInline records the '=' itself, so "--headless=" with nothing after it is refused too.
      if (hasInline) {
        error = std::string(entry->name) + " takes no value";
        return false;
      }
    } else if (hasInline) {
      value = inlineValue;
    } else if (i + 1 < args.size()) {
      // Advancing i here keeps the loop from reading the value as an option. The next argument is
      // taken whatever it looks like, so a value may begin with a dash.
      value = args[++i];
    } else {
      error = std::string(entry->name) + " needs a value: " + entry->valueName;
      return false;
    }
    if (!entry->apply(value, o)) {
      error = std::string(entry->name) + ": expected " + entry->valueName + " (" + entry->help + "), got '" +
              std::string(value) + "'";
      return false;
    }
  }
  // This waits until the loop is done because --screen may come after other options. With
  // "--screen 480x640" and no --scale the result is min(2, 1) = 1.
  if (o.scale == 0) o.scale = FittingScale(o.settings.screenWidth, o.settings.screenHeight);
  // Derived last, so it holds whether --headless was given or --script switched it on, in whatever
  // position.
  o.settings.virtualClock = o.headless;
  out = std::move(o);
  return true;
}

std::vector<OptionText> DescribeOptions(const std::string& defaultRomFolder, const std::string& defaultDeviceFolder) {
  // These defaults skip the final steps of ParseOptions, so scale is still 0 here and the --scale
  // row can explain how it is chosen.
  const Options defaults = DefaultOptions(defaultRomFolder, defaultDeviceFolder);
  std::vector<OptionText> out;
  for (const OptionEntry& entry : OptionTable()) {
    // A flag's valueName is nullptr, which must not reach a std::string constructor, so it becomes
    // an empty string.
    out.push_back({entry.name, entry.valueName ? entry.valueName : "", entry.help, entry.show(defaults)});
  }
  return out;
}

std::string OptionsHelp(const std::string& defaultRomFolder, const std::string& defaultDeviceFolder) {
  std::string text =
      "Usage: pocketpc [options]\n"
      "Boots the Pocket PC device in a window, or headless driven by a script.\n\n";
  for (const OptionText& option : DescribeOptions(defaultRomFolder, defaultDeviceFolder)) {
    text += "  " + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
    text += "\n      " + option.help;
    if (!option.defaultText.empty()) text += " (default: " + option.defaultText + ")";
    text += "\n";
  }
  // The script lines, filled into lines of at most 78 columns.
  std::string line = "\nScript lines:";
  for (const ScriptCommand& command : ScriptCommands()) {
    // Comparing addresses finds the last command. This works because ScriptCommands() returns a
    // reference to the same vector on each call.
    const std::string item = std::string(" ") + command.usage + (&command == &ScriptCommands().back() ? "." : ",");
    // The limit is 79 for 78 columns because line begins with a newline character that takes no
    // column. An item is never split; it moves to the next line whole.
    if (line.size() + item.size() > 79) {
      text += line;
      line = "\n";
    }
    line += item;
  }
  text += line;
  text +=
      "\nFiles named by a script are relative to the current directory.\n"
      "In the window, F12 saves a screenshot into the pictures folder.\n"
      "See pocketpc(1) for the script lines, the dump, the keys and the device folder.\n";
  return text;
}

}  // namespace device
