// Reading the device's window dump (the JSON a "dump" script line writes):
// parsed whole, so tests check its structure, not its spacing or key order.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/wintypes.h"

namespace test_support {

using Json = nlohmann::json;

// The parsed text; nullopt when it is not JSON.
std::optional<Json> ParseDump(std::string_view text);

// The first window (depth first, over every top-level window) whose control
// id is id and, when className is not empty, whose class matches it
// (ignoring case). Null when there is none.
const Json* FindControl(const Json& dump, int id, const std::string& className = {});
// The first visible top-level window of class className (ignoring case).
const Json* FindTopLevel(const Json& dump, const std::string& className);
// The first top-level window of class className (exact), visible or not.
const Json* TopLevelOfClass(const Json& dump, const std::string& className);
// The first window (depth first, over every top-level window) that match
// accepts. Null when there is none.
const Json* FindWindow(const Json& dump, const std::function<bool(const Json&)>& match);
// A window's "class" and "text" ("" when it has none).
std::string ClassOf(const Json& window);
std::string TextOf(const Json& window);
// A running program whose device path ends with name.
bool RunsProgram(const Json& dump, const std::string& name);
// What a dump read back shows; a dump that could not be read shows nothing.
bool AnyDialog(const std::optional<Json>& dump);   // a window of class "Dialog"
bool HasControl(const std::optional<Json>& dump, int id);
bool HasWindowText(const std::optional<Json>& dump, const std::string& text);
bool RunsCalendar(const std::optional<Json>& dump);   // Pelda.exe runs
// A message box of the calendar: a "Dialog" captioned with the program's name.
bool HasMessageBox(const std::optional<Json>& dump);

// The visible top-level window (a dialog) that holds control id directly.
const Json* DialogHolding(const Json& dump, int id);
// A window's "rect" (screen pixels); empty when it has none.
RECT RectOf(const Json& window);
// A list or combo box's "items".
std::vector<std::string> ItemsOf(const Json& control);

}  // namespace test_support
