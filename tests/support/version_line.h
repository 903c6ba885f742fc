// What --version prints: "NAME MAJOR.MINOR.PATCH" and a line feed.
#pragma once

#include <string>

namespace test_support {

// Accepts exactly three dot-separated groups of digits after the name, so "pocketpc 1.2.3" with
// its line feed passes and "1.2" does not.
inline bool IsVersionLine(const std::string& line, const std::string& name) {
  const std::string prefix = name + " ";
  if (line.rfind(prefix, 0) != 0 || line.back() != '\n') return false;
  int parts = 1;
  bool digit = false;
  for (std::size_t k = prefix.size(); k + 1 < line.size(); ++k) {
    const char c = line[k];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && digit) {
      ++parts;
      // Each group needs a digit of its own, which rejects "1..2".
      digit = false;
    } else {
      return false;
    }
  }
  return parts == 3 && digit;
}

}  // namespace test_support
