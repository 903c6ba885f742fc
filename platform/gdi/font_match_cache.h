// fontconfig's answers kept between runs, so that a boot need not start
// fontconfig at all. Starting it parses its XML configuration and reads the
// caches of every font folder, about a fifth of the device's boot, while the
// device asks the same few questions every time (its dialog face, bold or
// not, and the CJK face) and the answers change only when the host's fonts
// or font configuration do.
//
// The file is "font-matches" in "$XDG_CACHE_HOME/pocketpc" (by default
// "~/.cache/pocketpc"); with neither variable set there is no file. It holds
// the answers with a stamp of everything they depend on:
//   - facts: fontconfig's version, the program name and locale it sees, and
//     every environment variable it reads;
//   - the identity (device, inode, type, size, change and modification times,
//     or its absence) of every configuration file and folder fontconfig
//     loaded, the folders holding them, the places of a user's own
//     configuration, every font folder and every chosen face file.
// An answer is used only while the whole stamp still holds: any change,
// damage or doubt and the file is ignored, fontconfig answers, and the file
// is written anew. It is written to a fresh temporary file of the process
// ("font-matches.<pid>.tmp": two devices may share the file), synced and
// renamed over it, so a reader never sees half a file; a truncated one lacks
// its "end" line and is ignored. A temporary file left by a process that has
// ended is removed when the answers are next read.
//
// Layout, one record per line (fields separated by tabs):
//   pocketpc font matches 1
//   fact <text>
//   path <identity> <host path>
//   match <request> <face file> <face index> <weight> <slant> <family>
//   end
#pragma once

#include <time.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// A face fontconfig chose: its file and index in it, with the weight, slant
// and family name fontconfig gave for it.
struct FaceChoice {
  std::string file;
  int index = 0;
  int weight = 0;
  int slant = 0;
  std::string family;
  bool operator==(const FaceChoice&) const = default;
};

struct FontMatchFile {
  std::vector<std::string> facts;
  std::map<std::string, std::string> paths;   // host path -> identity
  std::map<std::string, FaceChoice> matches;  // by request
  bool operator==(const FontMatchFile&) const = default;
};

// The file's text; every field is checked, and anything out of place (an
// unknown record, a bad number, a missing "end") gives nothing.
std::optional<FontMatchFile> ParseFontMatches(std::string_view text);
// The text of a file; nothing when a field holds a tab or a line break (or a
// NUL), which the layout cannot carry.
std::optional<std::string> FormatFontMatches(const FontMatchFile& file);

// "absent" for a path that names nothing, else "<dev>.<ino>.<type>.<size>.
// <ctime s>.<ctime ns>.<mtime s>.<mtime ns>" of what it names (links followed).
// With changed, also when what it names last changed (zero when absent).
std::string PathIdentity(const std::string& hostPath, timespec* changed = nullptr);

// Whether the facts are these and every recorded path has its identity still.
bool StampHolds(const FontMatchFile& file, const std::vector<std::string>& facts);

// The cache file's host path; empty when neither XDG_CACHE_HOME nor HOME is set.
std::string FontMatchCachePath();

// The file at hostPath when it can be read and parsed; a link, a FIFO, a
// file over 1 MB or a damaged one gives nothing.
std::optional<FontMatchFile> ReadFontMatches(const std::string& hostPath);
// Removes the temporary files beside hostPath left by processes that have
// ended (killed while writing).
void RemoveStaleFontMatchTemporaries(const std::string& hostPath);
// Writes the file through a temporary file beside it, making its folder
// (mode 0700) when needed; false when it could not be written.
bool WriteFontMatches(const std::string& hostPath, const FontMatchFile& file);

}  // namespace gdi
