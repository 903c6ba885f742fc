/*
 * Turns the registry tree into hive text and back, keeping stored bytes exact. Writing walks each
 * root depth first: FormatHive calls AppendKey, which puts out a key line, its values and then its
 * subkeys. Reading goes line by line: ParseHive gives each line its own LineReader, and the key
 * that ParseKeyLine last selected receives the values ParseValueLine decodes. The two directions
 * must change together, since every form and escape the writer picks has to be accepted by the
 * reader.
 */
#include "platform/kernel/registry_hive_format.h"

#include <cstdio>

#include "platform/api/kernel.h"
#include "platform/kernel/wide_text.h"

namespace kernel {
namespace {

// [SECTION] Writing

void AppendQuoted(std::u16string_view text, std::string& out) {
  out.push_back('"');
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    char buffer[8];
    if (c == u'\\') {
      out += "\\\\";
    } else if (c == u'"') {
      out += "\\\"";
    } else if (c == u'\n') {
      out += "\\n";
    } else if (c == u'\r') {
      out += "\\r";
    } else if (c == u'\t') {
      out += "\\t";
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      std::string pair;
      Utf16ToUtf8(text.substr(i, 2), pair);
      out += pair;
      ++i;
    } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) {
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    } else {
      std::string one;
      Utf16ToUtf8(text.substr(i, 1), one);
      out += one;
    }
  }
  out.push_back('"');
}

// A REG_SZ that the `sz` form gives back byte for byte.
bool IsPlainString(const std::vector<BYTE>& data) {
  // The only zero unit must be the last one. 41 00 00 00 passes, and so does a bare 00 00 (the
  // empty string); empty data, an odd byte count, a missing terminator or an embedded zero fails,
  // and AppendValue then falls back to the hex form.
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  std::size_t units = data.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    bool zero = data[2 * i] == 0 && data[2 * i + 1] == 0;
    if (zero != (i + 1 == units)) return false;
  }
  return true;
}

void AppendValue(const RegValue& value, std::string& out) {
  out += "value ";
  AppendQuoted(value.name, out);
  char buffer[32];
  if (value.type == REG_SZ && IsPlainString(value.data)) {
    std::u16string text;
    // Stops before the final two bytes: the terminator is implied by the sz form and put back by
    // ParseValueLine.
    for (std::size_t i = 0; i + 2 < value.data.size(); i += 2) {
      text.push_back(static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8)));
    }
    out += " sz ";
    AppendQuoted(text, out);
  } else if (value.type == REG_DWORD && value.data.size() == 4) {
    // Bytes are stored low first, so 0B 12 10 00 is written as 0x0010120B. The top byte is widened
    // to DWORD before the shift, since as an int it could run into the sign bit.
    DWORD v = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) | (static_cast<DWORD>(value.data[3]) << 24);
    std::snprintf(buffer, sizeof buffer, " dword 0x%08X", static_cast<unsigned>(v));
    out += buffer;
  } else {
    std::snprintf(buffer, sizeof buffer, " hex %u", static_cast<unsigned>(value.type));
    out += buffer;
    for (BYTE b : value.data) {
      std::snprintf(buffer, sizeof buffer, " %02X", static_cast<unsigned>(b));
      out += buffer;
    }
  }
  out.push_back('\n');
}

// The path vector is one stack shared by the whole recursion, so each call must pop the name it
// pushed. Values have to come before the subkeys: a value line belongs to the nearest key line
// above it, and after a child's line it would be read back into that child.
void AppendKey(const RegKey& key, std::vector<std::u16string>& path, std::string& out) {
  path.push_back(key.name);
  out += "key";
  for (const auto& part : path) {
    out.push_back(' ');
    AppendQuoted(part, out);
  }
  out.push_back('\n');
  for (const RegValue& value : key.values) AppendValue(value, out);
  for (const auto& child : key.subkeys) AppendKey(*child, path, out);
  path.pop_back();
}

// [SECTION] Reading

class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  void SkipSpaces() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
  }
  bool AtEnd() {
    SkipSpaces();
    return pos_ >= line_.size();
  }
  bool Word(std::string& word) {
    SkipSpaces();
    std::size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t') ++pos_;
    word = std::string(line_.substr(start, pos_ - start));
    return !word.empty();
  }
  bool Quoted(std::u16string& text) {
    SkipSpaces();
    text.clear();
    if (pos_ >= line_.size() || line_[pos_] != '"') return false;
    ++pos_;
    // Bytes are gathered so that a multi-byte sequence is converted whole. The run is flushed
    // before an escape adds its unit, which keeps the text in order.
    std::string run;   // UTF-8 bytes waiting to be converted
    auto flush = [&] {
      text += Utf8ToUtf16(run);
      run.clear();
    };
    while (pos_ < line_.size()) {
      char c = line_[pos_++];
      if (c == '"') {
        flush();
        return true;
      }
      if (c != '\\') {
        run.push_back(c);
        continue;
      }
      if (pos_ >= line_.size()) return false;
      char e = line_[pos_++];
      flush();
      switch (e) {
        case '\\': text.push_back(u'\\'); break;
        case '"': text.push_back(u'"'); break;
        case 'n': text.push_back(u'\n'); break;
        case 'r': text.push_back(u'\r'); break;
        case 't': text.push_back(u'\t'); break;
        case 'u': {
          unsigned unit = 0;
          for (int k = 0; k < 4; ++k) {
            int digit = pos_ < line_.size() ? HexDigit(line_[pos_++]) : -1;
            if (digit < 0) return false;
            unit = unit * 16 + static_cast<unsigned>(digit);
          }
          text.push_back(static_cast<char16_t>(unit));
          break;
        }
        default: return false;
      }
    }
    return false;   // no closing quote
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

// Base 16 demands a 0x prefix with at least one digit after it. The ten-digit cap keeps the sum
// well inside 64 bits (below 2^40 in hex), so the limit can be checked at the end: 4294967296 has
// ten digits but fails a limit of 0xFFFFFFFF. On failure, value may already have been overwritten.
bool ParseUnsigned(const std::string& word, int base, std::uint64_t limit, std::uint64_t& value) {
  std::string_view digits = word;
  if (base == 16) {
    if (digits.size() < 3 || digits[0] != '0' || (digits[1] != 'x' && digits[1] != 'X')) return false;
    digits.remove_prefix(2);
  }
  if (digits.empty() || digits.size() > 10) return false;
  value = 0;
  for (char c : digits) {
    int d = LineReader::HexDigit(c);
    if (d < 0 || d >= base) return false;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  return value <= limit;
}

bool IsKeyNameWithinLimits(std::u16string_view name) {
  return name.size() <= kMaxKeyNameLength && name.find(u'\0') == std::u16string_view::npos;
}

// Works in two passes: names are collected and checked first, and the tree is touched only once
// the whole line is good. The first component must match an existing root, ignoring case; roots
// are never added here.
HiveParse ParseKeyLine(LineReader& reader, HiveRoots& roots, std::shared_ptr<RegKey>& current) {
  std::u16string part;
  if (!reader.Quoted(part)) return HiveParse::Malformed;
  current = nullptr;
  for (std::size_t i = 0; i < kRootCount; ++i) {
    if (EqualsNoCase(part, kRootNames[i])) current = roots[i];
  }
  if (current == nullptr) return HiveParse::Malformed;
  std::vector<std::u16string> names;
  while (!reader.AtEnd()) {
    // A backslash separates components in registry call paths, so a name holding one could not be
    // reached through them.
    if (!reader.Quoted(part) || part.empty() || part.find(u'\\') != std::u16string::npos) return HiveParse::Malformed;
    if (!IsKeyNameWithinLimits(part) || names.size() == kMaxKeyDepth) return HiveParse::BeyondLimits;
    names.push_back(std::move(part));
  }
  for (std::u16string& name : names) {
    // An existing key is reused, so a parent already read from its own line keeps its values.
    std::shared_ptr<RegKey> child = current->FindSubkey(name);
    current = child != nullptr ? child : current->AddSubkey(std::move(name));
  }
  return HiveParse::Read;
}

// The key is changed only by the last step, after the whole line has been decoded, so a bad line
// adds nothing to it.
bool ParseValueLine(LineReader& reader, RegKey& key) {
  std::u16string name;
  std::string form;
  if (!reader.Quoted(name) || !reader.Word(form)) return false;
  std::vector<BYTE> data;
  DWORD type;
  if (form == "sz") {
    std::u16string text;
    // A zero character would break the single-terminator rule of sz; the writer uses hex for such
    // data.
    if (!reader.Quoted(text) || text.find(u'\0') != std::u16string::npos) return false;
    for (char16_t c : text) {
      data.push_back(static_cast<BYTE>(c & 0xFF));
      data.push_back(static_cast<BYTE>(c >> 8));
    }
    data.push_back(0);
    data.push_back(0);
    type = REG_SZ;
  } else if (form == "dword") {
    std::string word;
    std::uint64_t v;
    if (!reader.Word(word) || !ParseUnsigned(word, 16, 0xFFFFFFFFu, v)) return false;
    for (int k = 0; k < 4; ++k) data.push_back(static_cast<BYTE>((v >> (8 * k)) & 0xFF));
    type = REG_DWORD;
  } else if (form == "hex") {
    std::string word;
    std::uint64_t v;
    if (!reader.Word(word) || !ParseUnsigned(word, 10, 0xFFFFFFFFu, v)) return false;
    type = static_cast<DWORD>(v);
    // No bytes after the type is valid and gives empty data. Each byte needs exactly two digits,
    // so 0A is accepted and A is not.
    while (!reader.AtEnd()) {
      int hi, lo;
      if (!reader.Word(word) || word.size() != 2 || (hi = LineReader::HexDigit(word[0])) < 0 ||
          (lo = LineReader::HexDigit(word[1])) < 0) {
        return false;
      }
      data.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
  } else {
    return false;
  }
  if (!reader.AtEnd()) return false;
  key.SetValue(name, type, std::move(data));
  return true;
}

}  // namespace

// The header has to be the very first line, as ParseHive compares that line before it skips
// comments or blanks.
std::string FormatHive(const HiveRoots& roots) {
  std::string out(kHiveHeader);
  out += "\n# The device's registry. Rewritten whole on every change.\n";
  std::vector<std::u16string> path;
  for (const auto& root : roots) AppendKey(*root, path, out);
  return out;
}

HiveParse ParseHive(std::string_view text, HiveRoots& roots, std::string& error) {
  roots = MakeEmptyHive();
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  std::shared_ptr<RegKey> current;
  bool sawHeader = false;
  // Noted up front but acted on only after the loop, so an error within the lines is reported in
  // preference to the missing newline.
  bool complete = !text.empty() && text.back() == '\n';
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Drops everything read so far, so a caller never sees half a hive; its result must be
    // returned at once.
    auto fail = [&](const char* what, HiveParse verdict = HiveParse::Malformed) {
      error = "line " + std::to_string(lineNumber) + ": " + what;
      roots = MakeEmptyHive();
      return verdict;
    };
    if (!sawHeader) {
      if (line != kHiveHeader) return fail("not a registry hive (header missing)");
      sawHeader = true;
      continue;
    }
    LineReader reader(line);
    // AtEnd comes first so that front() is not called on an empty line. Keys and values may be
    // indented, but '#' marks a comment only in the first column.
    if (reader.AtEnd() || line.front() == '#') continue;
    std::string word;
    reader.Word(word);
    if (word == "key") {
      HiveParse key = ParseKeyLine(reader, roots, current);
      if (key == HiveParse::Malformed) return fail("malformed key");
      if (key == HiveParse::BeyondLimits) {
        return fail("a key name longer than 255 characters or holding U+0000, or keys deeper than 512 levels",
                    HiveParse::BeyondLimits);
      }
    } else if (word == "value") {
      if (current == nullptr) return fail("value before any key");
      if (!ParseValueLine(reader, *current)) return fail("malformed value");
    } else {
      return fail("unknown line");
    }
  }
  if (!sawHeader) {
    error = "empty file";
    return HiveParse::Malformed;
  }
  // Every hive the kernel writes ends with a newline; a file cut short does not.
  if (!complete) {
    // A cut line can still parse: dword 0x0010120B shortened to dword 0x0010 is a valid value of
    // 16. Only the absent newline gives it away, so the whole hive is refused.
    error = "line " + std::to_string(lineNumber) + ": file ends in the middle of a line";
    roots = MakeEmptyHive();
    return HiveParse::Malformed;
  }
  return HiveParse::Read;
}

}  // namespace kernel
