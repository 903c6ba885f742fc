#include "platform/device/manual_page.h"

#include <string_view>

#include "platform/device/options.h"
#include "platform/device/script.h"

namespace device {

namespace {

// Text as roff shows it literally: backslashes and hyphens escaped, and a
// line never starting with a control character.
std::string Roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

// How the page names the defaults that depend on where pocketpc runs.
constexpr const char* kRomDefault =
    "rom/ beside the pocketpc executable when there is one (a build folder), else ../lib/pocketpc/rom from the "
    "executable's folder (installed)";
constexpr const char* kDeviceDefault = "$XDG_DATA_HOME/pocketpc, else ~/.local/share/pocketpc";

struct KeyText {
  const char* desktop;
  const char* device;
};

// The window's keys, as sdl_front_end.cpp maps them.
constexpr KeyText kWindowKeys[] = {
    {"left mouse button", "the stylus: press, drag, release"},
    {"F1 / F2", "the left / right soft key (the menu bar's two buttons)"},
    {"Enter", "the action key"},
    {"arrow keys, Tab, Escape, Backspace, Delete, Home, End", "the same keys of the device"},
    {"typing", "characters into the focused control, in any script"},
    {"F12", "saves a screenshot of the device's screen into the pictures folder"},
    {"Ctrl+plus / Ctrl+minus / Ctrl+0", "the next / previous / starting zoom of the window"},
};

void Section(std::string& page, const char* name) { page += std::string(".SH ") + name + "\n"; }

void Paragraph(std::string& page, std::string_view text) { page += ".PP\n" + Roff(text) + "\n"; }

void Item(std::string& page, const std::string& tag, std::string_view text) {
  page += ".TP\n" + tag + "\n" + Roff(text) + "\n";
}

std::string Bold(std::string_view text) { return "\\fB" + Roff(text) + "\\fR"; }
std::string Italic(std::string_view text) { return "\\fI" + Roff(text) + "\\fR"; }

void OptionsSection(std::string& page) {
  Section(page, "OPTIONS");
  Paragraph(page, "A value follows its option as the next argument or after an equals sign (--screen=480x640).");
  for (const OptionText& option : DescribeOptions(kRomDefault, kDeviceDefault)) {
    std::string tag = Bold(option.name);
    if (!option.valueName.empty()) tag += " " + Italic(option.valueName);
    std::string text = option.help;
    if (!option.defaultText.empty()) text += ". Default: " + option.defaultText + ".";
    Item(page, tag, text);
  }
}

void Keys(std::string& page) {
  Section(page, "KEYS");
  Paragraph(page, "In the window, the mouse is the stylus and the keyboard the device's hardware keys:");
  for (const KeyText& key : kWindowKeys) Item(page, Bold(key.desktop), key.device);
  Paragraph(page,
            "The window can be resized; the screen is shown at the largest whole zoom that fits. "
            "Closing the window shuts the device down as switching it off would: every program ends, and what "
            "they saved (the registry, the calendar's data file) is on disk.");
}

void Scripts(std::string& page) {
  Section(page, "SCRIPT LINES");
  Paragraph(page,
            "With --script the device runs headless and takes one line of the file at a time, each once the "
            "device is idle (no message waiting, nothing left to paint); after the last line it shuts down. "
            "Coordinates are screen pixels. A line starting with # is a comment, and so is the rest of a line "
            "from a # that follows a blank (except in type lines). A bad line stops the run with its line number "
            "and exit status 1.");
  for (const ScriptCommand& command : ScriptCommands()) Item(page, Bold(command.usage), command.help);
  std::string names;
  for (const std::string& name : ScriptKeyNames()) names += (names.empty() ? "" : ", ") + name;
  Paragraph(page, "Key names (any case): " + names + ". softkey1 and softkey2 are the menu bar's soft keys; action "
                  "and enter are the action key.");
  Paragraph(page, "Files named by screenshot and dump lines are host files, relative to the current directory.");
}

void Dump(std::string& page) {
  Section(page, "DUMP FORMAT");
  Paragraph(page,
            "A dump line writes one JSON object: \"screen\" [width, height], \"clock\" \"YYYY-MM-DD HH:MM:SS\", "
            "\"active\" and \"focus\" (window handles, 0 for none), \"windows\" (the top-level windows, topmost "
            "first) and \"processes\" (each running program's device \"path\" and the handles of its "
            "\"windows\").");
  Paragraph(page,
            "Each window has \"handle\", \"class\", \"text\", \"id\", \"style\", \"rect\" [left, top, right, "
            "bottom] in screen pixels (right and bottom outside), \"visible\", \"enabled\", \"focused\", what a "
            "control holds, and \"children\" (topmost first). List and combo boxes add \"items\" and "
            "\"selection\" (-1 for none); check boxes and radio buttons \"checked\" (0, 1 or 2); edit controls "
            "\"selection\" [start, end]; up-down controls \"position\"; month calendars \"month\" \"YYYY-MM\" and "
            "\"selection\" \"YYYY-MM-DD\".");
}

void Files(std::string& page) {
  Section(page, "DEVICE FOLDER");
  Paragraph(page,
            "The device's own storage is a host folder, by default $XDG_DATA_HOME/pocketpc (~/.local/share/pocketpc "
            "when XDG_DATA_HOME is unset); --device names another. The device root \\ is that folder; device paths "
            "never reach outside it. It holds the registry hive, \"\\Program Files\\Pelda\" with the installed "
            "calendar and its data file MCDates.dat (little-endian 16-bit day numbers, day 0 being 1 January 1904), "
            "and whatever programs save. It persists between runs. It holds health data, so it and everything "
            "the device writes in it are the user's alone (folders 0700, files 0600, whatever the umask); a folder "
            "found more open is made private at boot, with a notice.");
  Paragraph(page,
            "At boot the installer copies the calendar's modules from the ROM folder into \"\\Program "
            "Files\\Pelda\" when the ROM holds a different build; a kept MCDates.dat is never touched.");
  Section(page, "FILES");
  Item(page, Italic("PREFIX/lib/pocketpc/rom/"),
       "the ROM: Pelda.exe, PeldaToday.dll and the language modules ENU.dll, CHS.dll, CHT.dll");
  Item(page, Italic("PREFIX/lib/pocketpc/platform/libpocketpc_platform.so"), "the device's platform library");
  Item(page, Italic("~/.local/share/pocketpc/"), "the device folder");
  Item(page, Italic("~/.cache/pocketpc/font-matches"),
       "the faces fontconfig chose for the device's fonts, with a stamp of the font configuration they came from; "
       "a boot that finds the stamp still true takes them without starting fontconfig. Deleting it is safe");
  Item(page, Italic("~/.config/user-dirs.dirs"),
       "names the pictures folder (XDG_PICTURES_DIR) that F12 saves into, as pocketpc-YYYYMMDD-HHMMSS.png; "
       "without it, the home folder");
}

void Environment(std::string& page) {
  Section(page, "ENVIRONMENT");
  Item(page, Bold("XDG_DATA_HOME"), "where the default device folder lies");
  Item(page, Bold("XDG_CONFIG_HOME"), "where user-dirs.dirs is read from (default ~/.config)");
  Item(page, Bold("XDG_CACHE_HOME"), "where font-matches is kept (default ~/.cache)");
  Item(page, Bold("DISPLAY, WAYLAND_DISPLAY"),
       "the display the window opens on; without one pocketpc says so and exits with status 1");
}

void ExitStatus(std::string& page) {
  Section(page, "EXIT STATUS");
  Item(page, Bold("0"), "the device ran and shut down");
  Item(page, Bold("1"), "no display, a script line failed, a program would not start, or a file could not be written");
  Item(page, Bold("2"), "a bad command line");
  Item(page, Bold("3"), "a script line did not reach idle within the watchdog's time (the device hung)");
}

void Examples(std::string& page) {
  Section(page, "EXAMPLES");
  Paragraph(page, "Boot straight into the calendar:");
  page += ".RS\n.nf\npocketpc \\-\\-run \"\\eProgram Files\\ePelda\\ePelda.exe\"\n.fi\n.RE\n";
  Paragraph(page, "Take a picture of the calendar headless, on a fixed clock:");
  page +=
      ".RS\n.nf\nprintf 'run \\e\\eProgram Files\\e\\ePelda\\e\\ePelda.exe\\enscreenshot month.png\\en' > "
      "shot.txt\npocketpc \\-\\-clock \"2009\\-03\\-09 10:00:00\" \\-\\-script shot.txt\n.fi\n.RE\n";
}

}  // namespace

std::string ManualPage(const std::string& version) {
  std::string page;
  page += ".\\\" Written by pocketpc's build from its option and script tables; do not edit.\n";
  page += ".TH POCKETPC 1 \"\" \"pocketpc " + Roff(version) + "\" \"User Commands\"\n";
  // Paths and option names read badly when hyphenated or stretched.
  page += ".nh\n.ad l\n";
  Section(page, "NAME");
  page += "pocketpc \\- a Pocket PC device running the Pelda cycle calendar\n";
  Section(page, "SYNOPSIS");
  page += ".B pocketpc\n[\\fIoptions\\fR]\n.br\n.B pocketpc \\-\\-script\n\\fIFILE\\fR [\\fIoptions\\fR]\n";
  Section(page, "DESCRIPTION");
  Paragraph(page,
            "pocketpc boots a small Windows-CE-shaped handheld in a desktop window: a 240x320 screen by default, "
            "with the Today screen showing the Pelda calendar's strip of coming days. A tap on the strip starts "
            "the calendar (record period starts with the left soft key, options and exit with the right one). "
            "With --run it boots straight into a program.");
  Paragraph(page,
            "A running device holds its device folder. Started again on the same folder, pocketpc brings the "
            "running device's window to the front with the program it was started for (--run), or its Today "
            "screen, and exits; when the folder is held by something that cannot do that (pelda-dates, a "
            "headless device), it says so, in a message box as well when it was started for a window.");
  Paragraph(page,
            "With --headless or --script the same device runs without a window, on a virtual clock, driven by a "
            "script of taps, keys and typing that writes PNG screenshots and JSON dumps of the window tree.");
  OptionsSection(page);
  Keys(page);
  Scripts(page);
  Dump(page);
  Files(page);
  Environment(page);
  ExitStatus(page);
  Examples(page);
  Section(page, "SEE ALSO");
  page += ".BR pelda\\-dates (1)\n";
  return page;
}

}  // namespace device
