#include <nlohmann/json.hpp>

#include "tools/date_edits.h"
#include "tools/import_readers.h"

namespace {

using nlohmann::json;

// Deeper nesting than any tracker writes is refused before parsing, so a
// file of a million '[' cannot exhaust the stack of whatever walks the tree.
constexpr int kDeepestNesting = 32;

// The byte offsets where the elements of the top-level array begin, and a
// check of the nesting depth; strings are skipped so brackets inside them
// do not count. The text is valid JSON when this is called.
bool FindElementOffsets(std::string_view text, std::vector<std::size_t>& offsets, InputError& error) {
  offsets.clear();
  int depth = 0;
  bool inString = false;
  bool expectElement = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (expectElement && c != ']') offsets.push_back(i);
    expectElement = false;
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kDeepestNesting) {
        error = {LineOfOffset(text, i), "nests deeper than " + std::to_string(kDeepestNesting) + " levels"};
        return false;
      }
      expectElement = depth == 1 && c == '[';
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth == 1) {
      expectElement = true;
    }
  }
  return true;
}

// Catches the parser's first error and where it happened, without
// exceptions.
class ErrorCatcher : public nlohmann::json_sax<json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& ex) override {
    m_position = position;
    // "[json.exception.parse_error.101] parse error at line 3, column 5:
    // syntax error ..." keeps only what follows the position.
    std::string what = ex.what();
    const std::size_t column = what.find("column");
    const std::size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    m_message = colon == std::string::npos ? what : what.substr(colon + 2);
    return false;
  }
  std::size_t m_position = 0;
  std::string m_message;
};

}  // namespace

bool ReadJsonDays(std::string_view text, ImportedDays& out, InputError& error) {
  out = {};
  std::vector<std::size_t> offsets;
  ErrorCatcher catcher;
  if (!json::sax_parse(text, &catcher, json::input_format_t::json, false)) {
    error = {LineOfOffset(text, catcher.m_position > 0 ? catcher.m_position - 1 : 0),
             "is not valid JSON: " + catcher.m_message};
    return false;
  }
  if (!FindElementOffsets(text, offsets, error)) return false;
  const json records = json::parse(text, nullptr, false);
  if (!records.is_array()) {
    error = {1, "is not a JSON array of records [{\"type\": \"period\", \"date\": \"YYYY-MM-DD\"}, ...]"};
    return false;
  }
  for (std::size_t k = 0; k < records.size(); ++k) {
    const int line = k < offsets.size() ? LineOfOffset(text, offsets[k]) : 0;
    const json& record = records[k];
    if (!record.is_object()) {
      error = {line, "holds a record that is not an object"};
      return false;
    }
    const auto type = record.find("type");
    if (type == record.end() || !type->is_string()) {
      error = {line, "holds a record without a \"type\" text"};
      return false;
    }
    if (type->get_ref<const std::string&>() != "period") {
      out.skipped.push_back({line, "a record of type '" + Printable(type->get_ref<const std::string&>()) + "'"});
      continue;
    }
    const auto date = record.find("date");
    if (date == record.end() || !date->is_string()) {
      error = {line, "holds a period record without a \"date\" text"};
      return false;
    }
    const std::string& cell = date->get_ref<const std::string&>();
    const std::optional<int> day = ParseDateCell(cell);
    if (!day) {
      error = {line, "'" + Printable(cell) + "' is not a date of the form YYYY-MM-DD"};
      return false;
    }
    out.days.push_back({*day, line});
  }
  return true;
}
