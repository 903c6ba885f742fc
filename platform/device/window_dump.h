// The window tree as JSON, for scripts, tests and documentation.
//
// {
//   "screen": [width, height], "clock": "YYYY-MM-DD HH:MM:SS",
//   "active": handle, "focus": handle,             (0: none)
//   "windows": [ window... ],                       top-level windows, topmost first
//   "processes": [ {"path": device path, "windows": [handle...]} ... ]
// }
// window: {"handle", "class", "text", "id", "style", "rect": [l, t, r, b] (screen),
//          "visible", "enabled", "focused", then what a control holds:
//          LISTBOX/COMBOBOX "items": [...], "selection": index (-1 none);
//          BUTTON with a check or radio style "checked": 0/1/2;
//          EDIT "selection": [start, end];
//          msctls_updown32 "position";
//          SysMonthCal32 "month": "YYYY-MM", "selection": "YYYY-MM-DD";
//          "children": [ window... ] topmost first}
#pragma once

#include <string>
#include <vector>

#include "platform/api/wintypes.h"

namespace device {

// A running program as the dump shows it.
struct ProcessInfo {
  std::u16string path;
  std::vector<HWND> windows;
};

std::string DumpWindowTree(const std::vector<ProcessInfo>& processes);

// Writes DumpWindowTree to a host file. False with a reason.
bool WriteWindowDump(const std::string& hostPath, const std::vector<ProcessInfo>& processes, std::string& error);

}  // namespace device
