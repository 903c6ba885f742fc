/*
 * Reads JSON by recursive descent with a single cursor over the text. The first character of a
 * value picks its kind, and objects and arrays call back into the value reader for what they hold.
 * A failure at any level returns false all the way up without moving the cursor back, and the
 * caller then gets an empty optional instead of the half-filled value.
 */
#include "json_value.h"

namespace device::test {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : m_text(text) {}

  bool ReadDocument(JsonValue& out) {
    if (!ReadValue(out, 0)) return false;
    SkipBlanks();
    // Only blanks may follow the value, so "1 2" fails here.
    return m_at == m_text.size();
  }

 private:
  void SkipBlanks() {
    while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' ||
                                    m_text[m_at] == '\t')) {
      ++m_at;
    }
  }
  // Skips blanks first, and leaves the cursor on the character when it differs, so a caller can
  // try something else there.
  bool Take(char c) {
    SkipBlanks();
    if (m_at < m_text.size() && m_text[m_at] == c) {
      ++m_at;
      return true;
    }
    return false;
  }
  bool Word(std::string_view w) {
    if (m_text.substr(m_at, w.size()) != w) return false;
    m_at += w.size();
    return true;
  }

  bool ReadString(std::string& out) {
    if (!Take('"')) return false;
    while (m_at < m_text.size()) {
      char c = m_text[m_at++];
      if (c == '"') return true;
      // The cast keeps UTF-8 bytes from 0x80 up from counting as negative where char is signed;
      // they are copied as they stand.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (m_at >= m_text.size()) return false;
      char e = m_text[m_at++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (m_at + 4 > m_text.size()) return false;
          unsigned v = std::stoul(std::string(m_text.substr(m_at, 4)), nullptr, 16);
          m_at += 4;
          if (v >= 0x80) return false;   // the dump escapes only control characters
          out += static_cast<char>(v);
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool ReadValue(JsonValue& out, int depth) {
    // The outermost value has depth 0, so 64 levels of nesting inside it are read and the next is
    // refused, which bounds the recursion.
    if (depth > 64) return false;
    SkipBlanks();
    if (m_at >= m_text.size()) return false;
    char c = m_text[m_at];
    if (c == '{') {
      ++m_at;
      out.kind = JsonValue::Kind::Object;
      if (Take('}')) return true;
      do {
        std::string key;
        JsonValue value;
        if (!ReadString(key) || !Take(':') || !ReadValue(value, depth + 1)) return false;
        if (!out.object.emplace(key, std::move(value)).second) return false;   // duplicate key
      } while (Take(','));
      return Take('}');
    }
    if (c == '[') {
      ++m_at;
      out.kind = JsonValue::Kind::Array;
      if (Take(']')) return true;
      // After a comma a value must follow: in "[1,]" ReadValue meets the bracket, finds no digits
      // and fails.
      do {
        JsonValue value;
        if (!ReadValue(value, depth + 1)) return false;
        out.array.push_back(std::move(value));
      } while (Take(','));
      return Take(']');
    }
    if (c == '"') {
      out.kind = JsonValue::Kind::String;
      return ReadString(out.string);
    }
    if (Word("true")) return out.kind = JsonValue::Kind::Bool, out.boolean = true, true;
    if (Word("false")) return out.kind = JsonValue::Kind::Bool, out.boolean = false, true;
    if (Word("null")) return out.kind = JsonValue::Kind::Null, true;
    size_t start = m_at;
    if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
    while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
    // Rejects a missing number and a lone minus. A fraction is not taken: from "1.5" this reads 1,
    // and the leftover ".5" makes the caller fail.
    if (m_at == start || (m_at == start + 1 && m_text[start] == '-')) return false;
    out.kind = JsonValue::Kind::Number;
    out.number = std::stoll(std::string(m_text.substr(start, m_at - start)));
    return true;
  }

  std::string_view m_text;
  size_t m_at = 0;
};

}  // namespace

std::optional<JsonValue> ParseJson(std::string_view text) {
  JsonValue value;
  Reader reader(text);
  if (!reader.ReadDocument(value)) return std::nullopt;
  return value;
}

}  // namespace device::test
