#include "platform/gdi/line_breaking.h"

#include <linebreak.h>

#include <mutex>

namespace gdi {
namespace {

// libunibreak fills its property tables once; it must be done before the
// first query.
void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { init_linebreak(); });
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// The line [begin, end) without the spaces it ends with.
std::u32string TrimmedLine(const std::u32string& text, size_t begin, size_t end) {
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::vector<bool> LineEndsAllowed(const std::u32string& text) {
  std::vector<bool> out(text.size(), false);
  if (text.empty()) return out;
  InitialiseOnce();
  std::vector<char> breaks(text.size());
  // No language: the rules' defaults, which already break between ideographs.
  set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr, breaks.data());
  for (size_t i = 0; i < text.size(); ++i)
    out[i] = breaks[i] == LINEBREAK_MUSTBREAK || breaks[i] == LINEBREAK_ALLOWBREAK;
  out.back() = true;
  return out;
}

std::vector<std::u32string> WrapParagraph(ScaledFont& font, const std::u32string& paragraph, int width,
                                          const RunOptions& options) {
  std::vector<std::u32string> lines;
  if (paragraph.empty()) {
    lines.emplace_back();
    return lines;
  }
  const std::vector<bool> endsAllowed = LineEndsAllowed(paragraph);
  size_t lineBegin = 0;
  size_t lastFit = lineBegin;   // the end of the longest line found to fit; lineBegin while none
  for (size_t i = 0; i < paragraph.size(); ++i) {
    if (!endsAllowed[i]) continue;
    const size_t end = i + 1;
    if (RunWidth(font, TrimmedLine(paragraph, lineBegin, end), options) <= width) {
      lastFit = end;
      continue;
    }
    if (lastFit == lineBegin) {
      // Not even the first piece fits: it stays whole on its own line.
      lines.push_back(TrimmedLine(paragraph, lineBegin, end));
      lineBegin = lastFit = end;
      continue;
    }
    lines.push_back(TrimmedLine(paragraph, lineBegin, lastFit));
    lineBegin = lastFit;
    // The piece that did not fit starts the next line; it may not fit there either.
    if (RunWidth(font, TrimmedLine(paragraph, lineBegin, end), options) <= width) {
      lastFit = end;
    } else {
      lines.push_back(TrimmedLine(paragraph, lineBegin, end));
      lineBegin = lastFit = end;
    }
  }
  // The last line keeps its spaces, as a line that needed no break does.
  if (lineBegin < paragraph.size() || lines.empty()) lines.push_back(paragraph.substr(lineBegin));
  return lines;
}

}  // namespace gdi
