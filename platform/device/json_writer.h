// A small JSON writer for the window-tree dump: objects, arrays, strings,
// integers and booleans, indented two spaces per level. The caller nests
// Begin/End calls correctly; keys are written only inside objects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace device {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view name);
  JsonWriter& String(std::string_view utf8);
  JsonWriter& String(std::u16string_view text);
  JsonWriter& Number(std::int64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  // The text written so far, ending in a newline once the outermost value is closed.
  const std::string& Text() const { return m_text; }

  // A quoted JSON string: '"', '\\' and control characters escaped; UTF-8 kept.
  static std::string Quote(std::string_view utf8);

 private:
  void BeforeValue();
  void Close(char bracket);
  void NewLine();

  struct Level {
    bool empty = true;
  };
  std::string m_text;
  std::vector<Level> m_levels;
  bool m_afterKey = false;
};

}  // namespace device
