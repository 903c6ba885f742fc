/*
 * Reads an install manifest, a text of lines that each hold a keyword and a value, and checks it
 * strictly. Every line is checked for its characters, split at the first space and handled by
 * keyword; the small helpers judge the names and paths. Rules about the manifest as a whole, such
 * as required entries, are checked after the last line. The first problem ends the parse with a
 * message, and the caller gets either a complete manifest or an empty one.
 */
#include "platform/shell/install_manifest.h"

#include <algorithm>
#include <cctype>

namespace shell {
namespace {

constexpr std::size_t kMaxModules = 64;
constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxPathLength = 200;
constexpr std::size_t kMaxKeyComponent = 255;

// Right only for ASCII, where a byte and a UTF-16 unit have the same value. The character check on
// each line runs before any call.
std::u16string Widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

bool IsModuleName(std::string_view name) {
  // Refusing a leading dot also rules out "." and "..".
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '.' || c == '_' || c == '-';
  });
}

// Components separated by "\": none empty, none "." or "..", none holding a
// character a device name may not hold.
bool AreComponents(std::string_view path, std::size_t maxComponent) {
  std::size_t start = 0;
  while (true) {
    // find gives npos for the last component; min turns that into the end of the path.
    const std::size_t end = std::min(path.find('\\', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    // An empty part comes from an empty path, a doubled backslash, or one at the start or end.
    if (part.empty() || part.size() > maxComponent || part == "." || part == "..") return false;
    if (part.find_first_of("<>:\"/|?*") != std::string_view::npos) return false;
    if (part.front() == ' ' || part.back() == ' ') return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

bool ParseInstallManifest(std::string_view text, InstallManifest& manifest, std::string& error) {
  // The caller's manifest is emptied at once and filled only on success, so a failure never shows
  // half-read values.
  manifest = InstallManifest();
  InstallManifest read;
  auto fail = [&](std::size_t line, const std::string& why) {
    error = line == 0 ? why : "line " + std::to_string(line) + ": " + why;
    return false;
  };
  if (text.size() > kMaxInstallManifestBytes)
    return fail(0, "longer than " + std::to_string(kMaxInstallManifestBytes) + " bytes");
  // This also means the search for a line feed in the loop always finds one.
  if (!text.empty() && text.back() != '\n') return fail(0, "the last line does not end with a line feed");
  bool haveFolder = false, haveKey = false, haveToday = false;
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counts comments and blank lines too, so the number in a message matches the text.
    ++number;
    for (unsigned char c : line)
      if (c < 0x20 || c > 0x7E) return fail(number, "a character other than printable ASCII");
    if (line.empty() || line.front() == '#') continue;
    // Only the first space separates, so any further ones belong to the value. The value is never
    // empty after this test, which the calls of front() below rely on.
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || space + 1 == line.size())
      return fail(number, "a keyword without a value");
    const std::string_view keyword = line.substr(0, space);
    const std::string_view value = line.substr(space + 1);
    if (keyword == "folder") {
      if (haveFolder) return fail(number, "a second folder");
      // The leading backslash is required and then dropped: "\Tools\Demo" is checked as "Tools"
      // and "Demo". A lone "\" fails, as it leaves an empty component.
      if (value.size() > kMaxPathLength || value.front() != '\\' ||
          !AreComponents(value.substr(1), kMaxNameLength))
        return fail(number, "the folder is not a device path \"\\name\\...\" of plain names");
      read.folder = Widen(value);
      haveFolder = true;
    } else if (keyword == "registry-key") {
      if (haveKey) return fail(number, "a second registry key");
      // A key has no leading backslash; one would make the first component empty.
      if (value.size() > kMaxPathLength || !AreComponents(value, kMaxKeyComponent))
        return fail(number, "the registry key is not \"name\\name...\" of plain names");
      read.registryKey = Widen(value);
      haveKey = true;
    } else if (keyword == "module") {
      if (!IsModuleName(value))
        return fail(number, "the module \"" + std::string(value) +
                                "\" is not a plain file name (letters, digits, \".\", \"_\", \"-\")");
      // Names that differ only in case count as the same module.
      for (const std::string& module : read.modules)
        if (SameName(module, value)) return fail(number, "the module \"" + module + "\" is listed twice");
      // Tested before adding, so the 64th module is accepted and the 65th refused.
      if (read.modules.size() == kMaxModules) return fail(number, "more than " + std::to_string(kMaxModules) + " modules");
      read.modules.emplace_back(value);
    } else if (keyword == "today-item") {
      if (haveToday) return fail(number, "a second Today item");
      // A module name cannot hold a space, but the item's name can: "demo.dll My Clock" splits
      // into "demo.dll" and "My Clock".
      const std::size_t gap = value.find(' ');
      if (gap == std::string_view::npos || gap + 1 == value.size())
        return fail(number, "a Today item needs a module and a name");
      const std::string_view module = value.substr(0, gap);
      const std::string_view name = value.substr(gap + 1);
      if (!IsModuleName(module)) return fail(number, "the Today item's module is not a plain file name");
      // AreComponents would accept a path of several parts, so the backslash is refused
      // separately.
      if (name.size() > kMaxNameLength || name.find('\\') != std::string_view::npos ||
          !AreComponents(name, kMaxNameLength))
        return fail(number, "the Today item's name is not a plain name");
      read.todayModule = std::string(module);
      read.todayName = Widen(name);
      haveToday = true;
    } else {
      return fail(number, "an unknown keyword \"" + std::string(keyword) + "\"");
    }
  }
  if (!haveFolder) return fail(0, "no folder");
  if (!haveKey) return fail(0, "no registry key");
  if (read.modules.empty()) return fail(0, "no module");
  // Checked after the loop, so the Today item may stand before its module's line. The comparison
  // is exact: both lines must spell the name alike, case included.
  if (haveToday && std::none_of(read.modules.begin(), read.modules.end(),
                                [&](const std::string& m) { return m == read.todayModule; }))
    return fail(0, "the Today item's module \"" + read.todayModule + "\" is not listed");
  manifest = std::move(read);
  error.clear();
  return true;
}

}  // namespace shell
