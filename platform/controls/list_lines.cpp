/*
 * Answers text queries for list lines; an index of -1 arrives as a huge unsigned WPARAM and so
 * also gets notFound.
 */
#include "platform/controls/list_lines.h"

#include <algorithm>

namespace controls {

LRESULT CopyLineText(const std::vector<ListLine>& lines, WPARAM index, LPARAM buffer, LRESULT notFound) {
  if (index >= lines.size()) return notFound;
  const std::u16string& s = lines[index].text;
  if (auto* out = reinterpret_cast<LPWSTR>(buffer)) {
    std::copy(s.begin(), s.end(), out);
    out[s.size()] = 0;
  }
  return static_cast<LRESULT>(s.size());
}

}  // namespace controls
