/*
 * Looks up windows, controls and programs in a parsed window dump by walking its JSON arrays.
 * ParseDump turns the text into an optional value; the yes-or-no checks that take that optional
 * answer false when it is empty, and the other lookups work on the JSON itself. Depth-first
 * searches go through the two FindIn helpers, while searches of top-level windows loop over the
 * array themselves. A window that is found comes back as a pointer into the caller's dump, so the
 * dump must outlive it and stay unchanged meanwhile.
 */
#include "tests/support/window_dump.h"

#include <algorithm>
#include <cctype>

namespace test_support {
namespace {

// The casts are needed because std::tolower is undefined for a negative char other than EOF. The
// sizes are compared first so that std::equal cannot read past the end of b.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A window is tested before its children, and its whole subtree before its next sibling, so a
// parent wins over a matching child.
const Json* FindIn(const Json& windows, const std::function<bool(const Json&)>& match) {
  if (!windows.is_array()) return nullptr;
  for (const Json& w : windows) {
    if (match(w)) return &w;
    if (w.contains("children"))
      if (const Json* found = FindIn(w.at("children"), match)) return found;
  }
  return nullptr;
}

const Json* FindIn(const Json& windows, int id, const std::string& className) {
  if (!windows.is_array()) return nullptr;
  for (const Json& w : windows) {
    // A window without an "id" counts as -1, so a search for -1 finds such windows too.
    if (w.value("id", std::int64_t{-1}) == id && (className.empty() || SameName(ClassOf(w), className))) return &w;
    if (w.contains("children"))
      if (const Json* found = FindIn(w.at("children"), id, className)) return found;
  }
  return nullptr;
}

const Json& Windows(const Json& dump) {
  // Static, because the function returns a reference and a local array would be gone by then.
  static const Json none = Json::array();
  return dump.is_object() && dump.contains("windows") ? dump.at("windows") : none;
}

}  // namespace

std::string ClassOf(const Json& window) { return window.value("class", std::string()); }
std::string TextOf(const Json& window) { return window.value("text", std::string()); }

const Json* FindWindow(const Json& dump, const std::function<bool(const Json&)>& match) {
  return FindIn(Windows(dump), match);
}

bool RunsProgram(const Json& dump, const std::string& name) {
  if (!dump.is_object() || !dump.contains("processes")) return false;
  for (const Json& p : dump.at("processes")) {
    const std::string path = p.value("path", std::string());
    // The size test keeps the subtraction from wrapping below zero. The comparison minds case and
    // does not look for a backslash before the name.
    if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) return true;
  }
  return false;
}

bool AnyDialog(const std::optional<Json>& dump) {
  return dump && FindWindow(*dump, [](const Json& w) { return ClassOf(w) == "Dialog"; });
}

bool HasControl(const std::optional<Json>& dump, int id) { return dump && FindControl(*dump, id); }

bool HasWindowText(const std::optional<Json>& dump, const std::string& text) {
  return dump && FindWindow(*dump, [&](const Json& w) { return TextOf(w) == text; });
}

bool RunsCalendar(const std::optional<Json>& dump) { return dump && RunsProgram(*dump, "Pelda.exe"); }

bool HasMessageBox(const std::optional<Json>& dump) {
  return dump && FindWindow(*dump, [](const Json& w) { return ClassOf(w) == "Dialog" && TextOf(w) == "Pelda"; });
}

std::optional<Json> ParseDump(std::string_view text) {
  // The false turns exceptions off: bad text yields a discarded value, which becomes nullopt.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

const Json* FindControl(const Json& dump, int id, const std::string& className) {
  return FindIn(Windows(dump), id, className);
}

const Json* FindTopLevel(const Json& dump, const std::string& className) {
  for (const Json& w : Windows(dump))
    if (w.value("visible", false) && SameName(ClassOf(w), className)) return &w;
  return nullptr;
}

const Json* TopLevelOfClass(const Json& dump, const std::string& className) {
  for (const Json& w : Windows(dump))
    if (ClassOf(w) == className) return &w;
  return nullptr;
}

const Json* DialogHolding(const Json& dump, int id) {
  for (const Json& w : Windows(dump)) {
    if (!w.value("visible", false) || !w.contains("children")) continue;
    for (const Json& c : w.at("children"))
      if (c.value("id", std::int64_t{-1}) == id) return &w;
  }
  return nullptr;
}

RECT RectOf(const Json& window) {
  if (!window.contains("rect")) return RECT{};
  const Json& r = window.at("rect");
  // Anything but an array of exactly four elements gives the empty rectangle, so the indexing
  // below stays in range.
  if (!r.is_array() || r.size() != 4) return RECT{};
  return RECT{r[0].get<LONG>(), r[1].get<LONG>(), r[2].get<LONG>(), r[3].get<LONG>()};
}

std::vector<std::string> ItemsOf(const Json& control) {
  std::vector<std::string> items;
  if (control.contains("items"))
    for (const Json& item : control.at("items")) items.push_back(item.get<std::string>());
  return items;
}

}  // namespace test_support
