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
  const std::vector<bool> endsAllowed = LineEndsAllowed(paragraph);
  const size_t n = paragraph.size();
  size_t lineBegin = 0;
  while (lineBegin < n) {
    // The longest line from lineBegin that ends where a break is allowed and fits.
    size_t fit = lineBegin;
    size_t firstPieceEnd = n;
    for (size_t i = lineBegin; i < n; ++i) {
      if (!endsAllowed[i]) continue;
      if (firstPieceEnd == n) firstPieceEnd = i + 1;
      if (RunWidth(font, TrimmedLine(paragraph, lineBegin, i + 1), options) > width) break;
      fit = i + 1;
    }
    if (fit == lineBegin) {
      // Even the first piece is wider than the box (a long number, a long
      // word): it is cut where the box ends, one character at the least,
      // rather than run off the edge.
      fit = lineBegin + 1;
      while (fit < firstPieceEnd && RunWidth(font, paragraph.substr(lineBegin, fit + 1 - lineBegin), options) <= width)
        ++fit;
    }
    if (fit >= n) break;
    lines.push_back(TrimmedLine(paragraph, lineBegin, fit));
    lineBegin = fit;
  }
  // The last line keeps its spaces, as a line that needed no break does.
  if (lineBegin < n || lines.empty()) lines.push_back(paragraph.substr(lineBegin));
  return lines;
}

}  // namespace gdi
