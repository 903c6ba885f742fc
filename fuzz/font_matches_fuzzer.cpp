// The file of fontconfig answers kept between runs, as the device reads it
// from the user's cache folder. Whatever the bytes, the parser either gives
// nothing or a file whose paths are absolute; written back, that file reads
// as the same file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/gdi/font_match_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<gdi::FontMatchFile> file = gdi::ParseFontMatches(text);
  if (!file) return 0;
  for (const auto& [path, identity] : file->paths) {
    fuzz::Check(path.starts_with('/') && !identity.empty(), "a watched path is absolute with an identity");
  }
  for (const auto& [request, choice] : file->matches) {
    fuzz::Check(!request.empty() && choice.file.starts_with('/'), "an answer names an absolute face file");
    fuzz::Check(choice.index >= 0 && choice.weight >= 0 && choice.slant >= 0, "an answer's numbers are counts");
  }
  std::optional<std::string> written = gdi::FormatFontMatches(*file);
  fuzz::Check(written.has_value(), "a file read is written back");
  std::optional<gdi::FontMatchFile> again = gdi::ParseFontMatches(*written);
  fuzz::Check(again.has_value() && *again == *file, "the file written back reads as the same file");
  return 0;
}
