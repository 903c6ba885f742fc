// Device scripts: one action per line, run by the headless front end.
//
//   tap X Y | down X Y | up X Y      stylus, screen pixels
//   key NAME                         softkey1 softkey2 action up down left right
//                                    tab escape backspace enter delete
//   type TEXT                        the rest of the line after one space, typed verbatim
//   wait MS                          advances the virtual clock; timers fire in order
//   clock YYYY-MM-DD HH:MM:SS        sets the device clock
//   run DEVICEPATH                   queues a program start
//   screenshot FILE.png | dump FILE.json   host files, relative to the current directory
//
// A line whose first non-blank character is '#' is a comment, and so is the
// rest of any other line from a '#' that follows a blank; `type` keeps its
// text whole so it can type '#'. Blank lines are ignored. A line holding a
// NUL character is a bad line, wherever the NUL is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/wintypes.h"

namespace device {

enum class ScriptOp { Tap, Down, Up, Key, Type, Wait, Clock, Run, Screenshot, Dump };

struct ScriptLine {
  int number = 0;            // 1-based line of the file
  ScriptOp op = ScriptOp::Tap;
  int x = 0, y = 0;          // Tap, Down, Up
  UINT virtualKey = 0;       // Key
  bool shift = false;        // Key: held down with Shift ("shift+tab")
  std::u16string text;       // Type: the characters; Run: the device path
  std::int64_t ms = 0;       // Wait
  SYSTEMTIME time;           // Clock
  std::string file;          // Screenshot, Dump: host path
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// One kind of script line, as help and the manual page show it.
struct ScriptCommand {
  const char* name;    // "tap"
  ScriptOp op;
  const char* usage;   // "tap X Y"
  const char* help;    // what the line does
};

// Every kind of line, in the order the manual page lists them.
const std::vector<ScriptCommand>& ScriptCommands();

// The key names `key` takes, in the order the manual page lists them.
std::vector<std::string> ScriptKeyNames();

// The virtual key of a key name (case-insensitive), 0 when unknown.
UINT VirtualKeyOfName(std::string_view name);

// Reads a whole script. False at the first bad line, with its number and why.
bool ParseScript(std::string_view content, std::vector<ScriptLine>& out, ScriptError& error);

}  // namespace device
