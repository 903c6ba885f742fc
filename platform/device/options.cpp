#include "platform/device/options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "platform/device/clock_text.h"
#include "platform/device/text_convert.h"

namespace device {

namespace {

// Whole decimal number in [low, high].
bool ReadInt(std::string_view text, int low, int high, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

// "0x0409" or "1033".
bool ReadLangId(std::string_view text, LANGID& out) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 0xFFFF) {
    return false;
  }
  out = static_cast<LANGID>(value);
  return true;
}

// "WxH" or, with allowSingle, "N" meaning N for both.
bool ReadPair(std::string_view text, char separator, bool allowSingle, int low, int high, int& a, int& b) {
  size_t at = text.find(separator);
  if (at == std::string_view::npos) {
    if (!allowSingle || !ReadInt(text, low, high, a)) return false;
    b = a;
    return true;
  }
  return ReadInt(text.substr(0, at), low, high, a) && ReadInt(text.substr(at + 1), low, high, b);
}

struct OptionEntry {
  const char* name;
  const char* valueName;   // nullptr: a flag without a value
  const char* help;
  // Applies the value; false when it is malformed (the caller words the error).
  std::function<bool(std::string_view, Options&)> apply;
  std::function<std::string(const std::string& rom, const std::string& folder)> defaultText;
};

std::string Fixed(const char* text) { return text; }

const std::vector<OptionEntry>& OptionTable() {
  static const std::vector<OptionEntry> table = {
      {"--device", "DIR", "host folder behind the device root; created when missing",
       [](std::string_view v, Options& o) { return !v.empty() && (o.settings.deviceFolder = v, true); },
       [](const std::string&, const std::string& folder) { return folder; }},
      {"--rom", "DIR", "folder holding the built modules the installer copies",
       [](std::string_view v, Options& o) { return !v.empty() && (o.settings.romFolder = v, true); },
       [](const std::string& rom, const std::string&) { return rom; }},
      {"--screen", "WxH", "screen size in pixels",
       [](std::string_view v, Options& o) {
         return ReadPair(v, 'x', false, 64, 4096, o.settings.screenWidth, o.settings.screenHeight);
       },
       [](const std::string&, const std::string&) { return Fixed("240x320"); }},
      {"--dpi", "N|X,Y", "logical resolution, one value for both axes or one per axis",
       [](std::string_view v, Options& o) { return ReadPair(v, ',', true, 24, 960, o.settings.dpiX, o.settings.dpiY); },
       [](const std::string&, const std::string&) { return Fixed("96"); }},
      {"--border", "N", "window border width in pixels",
       [](std::string_view v, Options& o) { return ReadInt(v, 0, 16, o.settings.borderWidth); },
       [](const std::string&, const std::string&) { return Fixed("1"); }},
      {"--language", "LANGID", "user-interface language, hex (0x0804) or decimal",
       [](std::string_view v, Options& o) { return ReadLangId(v, o.settings.uiLanguage); },
       [](const std::string&, const std::string&) { return Fixed("0x0409"); }},
      {"--date-order", "N", "short date order: 0 month-day-year, 1 day-month-year, 2 year-month-day",
       [](std::string_view v, Options& o) {
         int n;
         return ReadInt(v, 0, 2, n) && (o.settings.dateOrder = n, true);
       },
       [](const std::string&, const std::string&) { return Fixed("the language's"); }},
      {"--date-separator", "S", "date separator, 1 to 3 characters",
       [](std::string_view v, Options& o) {
         std::u16string s = Utf8ToUtf16(v);
         return !s.empty() && s.size() <= 3 && (o.settings.dateSeparator = s, true);
       },
       [](const std::string&, const std::string&) { return Fixed("the language's"); }},
      {"--first-day", "N", "first day of the week: 0 Monday .. 6 Sunday",
       [](std::string_view v, Options& o) {
         int n;
         return ReadInt(v, 0, 6, n) && (o.settings.firstDayOfWeek = n, true);
       },
       [](const std::string&, const std::string&) { return Fixed("the language's"); }},
      {"--day-leading-zero", nullptr, "write days below 10 with a leading zero",
       [](std::string_view, Options& o) { return o.settings.dayLeadingZero = true, true; },
       [](const std::string&, const std::string&) { return Fixed("the language's"); }},
      {"--no-day-leading-zero", nullptr, "write days below 10 without a leading zero",
       [](std::string_view, Options& o) { return o.settings.dayLeadingZero = false, true; },
       [](const std::string&, const std::string&) { return Fixed("the language's"); }},
      {"--month-leading-zero", nullptr, "write months below 10 with a leading zero",
       [](std::string_view, Options& o) { return o.settings.monthLeadingZero = true, true; },
       [](const std::string&, const std::string&) { return Fixed("the language's"); }},
      {"--no-month-leading-zero", nullptr, "write months below 10 without a leading zero",
       [](std::string_view, Options& o) { return o.settings.monthLeadingZero = false, true; },
       [](const std::string&, const std::string&) { return Fixed("the language's"); }},
      {"--clock", "\"YYYY-MM-DD HH:MM:SS\"", "device clock at boot, local time",
       [](std::string_view v, Options& o) {
         SYSTEMTIME t;
         return ParseClockText(v, t) && (o.settings.clockStart = t, true);
       },
       [](const std::string&, const std::string&) { return Fixed("the host's local time"); }},
      {"--run", "DEVICEPATH", "program started at boot, e.g. \"\\Program Files\\Pelda\\Pelda.exe\"",
       [](std::string_view v, Options& o) { return !v.empty() && (o.runPath = v, true); },
       [](const std::string&, const std::string&) { return Fixed("none: the desktop"); }},
      {"--headless", nullptr, "no window; a virtual clock that only script lines move",
       [](std::string_view, Options& o) { return o.headless = true, true; },
       [](const std::string&, const std::string&) { return Fixed("off"); }},
      {"--script", "FILE", "run the script's lines headless, then shut down (implies --headless)",
       [](std::string_view v, Options& o) { return !v.empty() && (o.scriptPath = v, o.headless = true, true); },
       [](const std::string&, const std::string&) { return Fixed("none"); }},
      {"--scale", "N", "window zoom, 1 to 16",
       [](std::string_view v, Options& o) { return ReadInt(v, 1, 16, o.scale); },
       [](const std::string&, const std::string&) { return Fixed("what fits the desktop: 2 for 240x320"); }},
      {"--screenshot-at-exit", "FILE.png", "write the screen to this host file when the device stops",
       [](std::string_view v, Options& o) { return !v.empty() && (o.screenshotAtExit = v, true); },
       [](const std::string&, const std::string&) { return Fixed("none"); }},
      {"--watchdog", "SECONDS", "wall time a script line may take before the device counts as hung",
       [](std::string_view v, Options& o) { return ReadInt(v, 1, 3600, o.watchdogSeconds); },
       [](const std::string&, const std::string&) { return Fixed("10"); }},
      {"--help", nullptr, "show this text and exit",
       [](std::string_view, Options& o) { return o.help = true, true; },
       [](const std::string&, const std::string&) { return Fixed(""); }},
  };
  return table;
}

}  // namespace

std::string DefaultDeviceFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/pocketpc";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] != 0 ? home : ".") + "/.local/share/pocketpc";
}

int FittingScale(int screenWidth, int screenHeight) {
  // A desktop of at least 1280x720 is assumed; never smaller than 1.
  int scale = std::min(1280 / std::max(screenWidth, 1), 720 / std::max(screenHeight, 1));
  return std::clamp(scale, 1, 4);
}

bool ParseOptions(const std::vector<std::string>& args, const std::string& defaultRomFolder,
                  const std::string& defaultDeviceFolder, Options& out, std::string& error) {
  Options o;
  o.settings.romFolder = defaultRomFolder;
  o.settings.deviceFolder = defaultDeviceFolder;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view inlineValue;
    bool hasInline = false;
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInline = true;
    }
    auto entry = std::find_if(OptionTable().begin(), OptionTable().end(), [&](const OptionEntry& s) { return arg == s.name; });
    if (entry == OptionTable().end()) {
      error = arg.starts_with("-") ? "unknown option '" + std::string(arg) + "'"
                                   : "unexpected argument '" + std::string(arg) + "'";
      return false;
    }
    std::string_view value;
    if (entry->valueName == nullptr) {
      if (hasInline) {
        error = std::string(entry->name) + " takes no value";
        return false;
      }
    } else if (hasInline) {
      value = inlineValue;
    } else if (i + 1 < args.size()) {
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
  if (o.scale == 0) o.scale = FittingScale(o.settings.screenWidth, o.settings.screenHeight);
  o.settings.virtualClock = o.headless;
  out = std::move(o);
  return true;
}

std::string OptionsHelp(const std::string& defaultRomFolder, const std::string& defaultDeviceFolder) {
  std::string text =
      "Usage: pocketpc [options]\n"
      "Boots the Pocket PC device in a window, or headless driven by a script.\n\n";
  for (const OptionEntry& s : OptionTable()) {
    std::string head = std::string("  ") + s.name + (s.valueName ? std::string(" ") + s.valueName : "");
    text += head + "\n      " + s.help;
    std::string def = s.defaultText(defaultRomFolder, defaultDeviceFolder);
    if (!def.empty()) text += " (default: " + def + ")";
    text += "\n";
  }
  text +=
      "\nScript lines: tap X Y, down X Y, up X Y, key NAME, type TEXT, wait MS,\n"
      "clock YYYY-MM-DD HH:MM:SS, run DEVICEPATH, screenshot FILE.png, dump FILE.json.\n"
      "Files named by a script are relative to the current directory.\n";
  return text;
}

}  // namespace device
