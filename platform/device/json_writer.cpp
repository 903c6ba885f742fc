/*
 * Appends JSON text as the calls arrive, working out commas, line breaks and indentation from a
 * stack of open levels. Keys and values pass through BeforeValue, which places the separator, and
 * each End call pops its level through Close.
 */
#include "platform/device/json_writer.h"

#include "platform/kernel/wide_text.h"

namespace device {

std::string JsonWriter::Quote(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

void JsonWriter::NewLine() {
  m_text += '\n';
  m_text.append(m_levels.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
  // Key already placed the comma and the indentation, so its value follows on the same line.
  if (m_afterKey) {
    m_afterKey = false;
    return;
  }
  if (!m_levels.empty()) {
    if (!m_levels.back().empty) m_text += ',';
    m_levels.back().empty = false;
    NewLine();
  }
}

void JsonWriter::Close(char bracket) {
  // A level must be open here, as back() on an empty vector is undefined.
  bool empty = m_levels.back().empty;
  m_levels.pop_back();
  // The level is already popped, so the bracket gets its parent's indentation. An object with one
  // key takes three lines, while an empty one stays {} on one line.
  if (!empty) NewLine();
  m_text += bracket;
  if (m_levels.empty()) m_text += '\n';
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  m_text += '{';
  m_levels.push_back({});
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  Close('}');
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  m_text += '[';
  m_levels.push_back({});
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  Close(']');
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  BeforeValue();
  m_text += Quote(name);
  m_text += ": ";
  m_afterKey = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  m_text += Quote(utf8);
  return *this;
}

JsonWriter& JsonWriter::String(std::u16string_view text) { return String(kernel::Utf16ToUtf8(text)); }

JsonWriter& JsonWriter::Number(std::int64_t value) {
  BeforeValue();
  m_text += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  m_text += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  m_text += "null";
  return *this;
}

}  // namespace device
