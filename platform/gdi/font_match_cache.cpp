/*
 * Turns a record of font answers into tab-separated text and back, and tells whether its stamp
 * still holds. Reading is a size-limited read followed by a strict parse that gives a whole record
 * or nothing. ReadFontMatches does not check the stamp, so a caller must pass the result to
 * StampHolds before using its matches. Writing formats the text first, so a record the layout
 * cannot carry is refused before the folder or file is touched.
 */
#include "platform/gdi/font_match_cache.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/kernel/host_file.h"
#include "platform/kernel/host_folders.h"
#include "platform/kernel/private_folder.h"

namespace gdi {

namespace {

constexpr std::string_view kHeader = "pocketpc font matches 1";
constexpr std::string_view kEnd = "end";
constexpr size_t kMaxFileBytes = 1 << 20;

// The views point into the caller's text and must not outlive it. Empty fields are kept, so
// "fact\t" gives "fact" and "", and a line without tabs gives one field; fields[0] therefore
// exists even for an empty line.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// from_chars stops at the first character that is not part of the number, so the end test is what
// refuses "12a". Overflow arrives as an error, and "-1" parses but fails the sign test.
std::optional<int> Count(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0) return std::nullopt;
  return value;
}

std::string TemporaryPath(const std::string& hostPath, pid_t pid) {
  return hostPath + "." + std::to_string(pid) + ".tmp";
}

// The explicit length 4 keeps the NUL in the search set; built from the bare literal, the view
// would end before it.
bool Carries(std::string_view field) { return field.find_first_of(std::string_view("\t\n\r\0", 4)) == std::string_view::npos; }

}  // namespace

std::optional<FontMatchFile> ParseFontMatches(std::string_view text) {
  FontMatchFile file;
  size_t lineNumber = 0;
  bool ended = false;
  while (!text.empty()) {
    size_t newline = text.find('\n');
    if (newline == std::string_view::npos) return std::nullopt;   // every line ends, "end" too
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    // Records after "end" spoil the file, as does a carriage return or NUL, which
    // FormatFontMatches refuses to write.
    if (ended || line.find('\r') != std::string_view::npos || line.find('\0') != std::string_view::npos) {
      return std::nullopt;
    }
    if (lineNumber++ == 0) {
      if (line != kHeader) return std::nullopt;
      continue;
    }
    if (line == kEnd) {
      ended = true;
      continue;
    }
    std::vector<std::string_view> fields = SplitFields(line);
    if (fields[0] == "fact" && fields.size() == 2) {
      file.facts.emplace_back(fields[1]);
    } else if (fields[0] == "path" && fields.size() == 3 && !fields[1].empty() && fields[2].starts_with('/')) {
      // The line holds the identity before the path, but the map is keyed by path. A repeated path
      // refuses the whole file instead of letting one identity win; repeated requests below are
      // treated alike.
      if (!file.paths.emplace(std::string(fields[2]), std::string(fields[1])).second) return std::nullopt;
    } else if (fields[0] == "match" && fields.size() == 7 && !fields[1].empty() && fields[2].starts_with('/')) {
      std::optional<int> index = Count(fields[3]), weight = Count(fields[4]), slant = Count(fields[5]);
      if (!index || !weight || !slant) return std::nullopt;
      FaceChoice choice{std::string(fields[2]), *index, *weight, *slant, std::string(fields[6])};
      if (!file.matches.emplace(std::string(fields[1]), std::move(choice)).second) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // Catches empty text and a file cut exactly between two lines, which the newline test above
  // cannot notice.
  if (!ended) return std::nullopt;
  return file;
}

// Applies the same limits as ParseFontMatches, so text produced here parses back to an equal
// record.
std::optional<std::string> FormatFontMatches(const FontMatchFile& file) {
  std::string text = std::string(kHeader) + "\n";
  for (const std::string& fact : file.facts) {
    if (!Carries(fact)) return std::nullopt;
    text += "fact\t" + fact + "\n";
  }
  for (const auto& [path, identity] : file.paths) {
    if (!Carries(path) || !Carries(identity) || identity.empty() || !path.starts_with('/')) return std::nullopt;
    text += "path\t" + identity + "\t" + path + "\n";
  }
  for (const auto& [request, choice] : file.matches) {
    if (!Carries(request) || request.empty() || !Carries(choice.file) || !choice.file.starts_with('/') ||
        !Carries(choice.family) || choice.index < 0 || choice.weight < 0 || choice.slant < 0) {
      return std::nullopt;
    }
    text += "match\t" + request + "\t" + choice.file + "\t" + std::to_string(choice.index) + "\t" +
            std::to_string(choice.weight) + "\t" + std::to_string(choice.slant) + "\t" + choice.family + "\n";
  }
  return text + std::string(kEnd) + "\n";
}

// Any stat failure counts as "absent", not just a missing file. Nanoseconds are not padded (12 s
// and 5 ns give "12.5"), so the result is good only for comparing equality.
std::string PathIdentity(const std::string& hostPath, timespec* changed) {
  struct stat st;
  if (changed != nullptr) *changed = timespec{};
  if (stat(hostPath.c_str(), &st) != 0) return "absent";
  if (changed != nullptr) *changed = st.st_ctim;
  auto time = [](const timespec& t) { return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec); };
  return std::to_string(st.st_dev) + "." + std::to_string(st.st_ino) + "." + std::to_string(st.st_mode & S_IFMT) +
         "." + std::to_string(st.st_size) + "." + time(st.st_ctim) + "." + time(st.st_mtim);
}

// Facts must match in number and order. They are compared first, which spares a stat per path when
// they differ.
bool StampHolds(const FontMatchFile& file, const std::vector<std::string>& facts) {
  if (file.facts != facts) return false;
  for (const auto& [path, identity] : file.paths) {
    if (PathIdentity(path) != identity) return false;
  }
  return true;
}

std::string FontMatchCachePath() {
  const std::string cache = kernel::UserFolder("XDG_CACHE_HOME", ".cache");
  return cache.empty() ? "" : cache + "/pocketpc/font-matches";
}

std::optional<FontMatchFile> ReadFontMatches(const std::string& hostPath) {
  std::string text;
  if (!kernel::ReadRegularHostFile(hostPath, text, kMaxFileBytes)) return std::nullopt;
  return ParseFontMatches(text);
}

bool WriteFontMatches(const std::string& hostPath, const FontMatchFile& file) {
  std::optional<std::string> text = FormatFontMatches(file);
  size_t slash = hostPath.rfind('/');
  // A slash at position 0 would leave an empty folder name.
  if (!text || slash == std::string::npos || slash == 0) return false;
  // The folder and, when the cache base is missing too, those above it.
  std::string error;
  if (!kernel::MakePrivateFolder(hostPath.substr(0, slash), error)) return false;
  return kernel::ReplaceHostFile(hostPath, TemporaryPath(hostPath, getpid()), *text);
}

void RemoveStaleFontMatchTemporaries(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return;
  const std::string folder = hostPath.substr(0, slash);
  const std::string prefix = hostPath.substr(slash + 1) + ".";
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
    // "font-matches.tmp" passes both tests above because they share a dot: its 16 characters are
    // fewer than 13 + 4, and the length computed next would wrap around.
    if (name.size() <= prefix.size() + 4) continue;
    // For "font-matches.4321.tmp" this yields 4321. Signal 0 only probes for the process; a
    // failure other than ESRCH, such as EPERM, does not prove it gone, so the file stays.
    std::optional<int> pid = Count(name.substr(prefix.size(), name.size() - prefix.size() - 4));
    // A process that still runs may be writing its file.
    if (!pid || *pid <= 0 || *pid == getpid() || kill(*pid, 0) == 0 || errno != ESRCH) continue;
    unlink((folder + "/" + std::string(name)).c_str());
  }
  closedir(dir);
}

}  // namespace gdi
