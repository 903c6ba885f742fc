#include <map>
#include <nlohmann/json.hpp>

#include "tools/date_cells.h"
#include "tools/date_edits.h"
#include "tools/flow_values.h"
#include "tools/import_readers.h"
#include "tools/iso_date.h"

namespace {

using nlohmann::json;

// Deeper nesting than any tracker writes is refused before parsing, so a
// file of a million '[' cannot exhaust the stack of whatever walks the tree.
constexpr int kDeepestNesting = 32;

// The line where each element of each array begins, keyed by the array's path of
// object keys ("" for a top-level array, "/data", "/operationalData/cycles";
// "[]" for an array inside an array), and a check of the nesting depth.
// Strings are skipped so brackets inside them do not count. On text that
// is not valid JSON the offsets mean nothing, and are not used.
using ElementOffsets = std::map<std::string, std::vector<int>>;

bool FindElementOffsets(std::string_view text, ElementOffsets& offsets, InputError& error) {
  offsets.clear();
  struct Frame {
    bool array = false;
    std::string path;  // of this container
    std::string key;   // objects: the last key read
    bool expectElement = false;
  };
  std::vector<Frame> stack;
  std::size_t stringStart = 0;
  bool inString = false;
  int line = 1;  // lines are counted here, once: counting from the start for each record took quadratic time
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
        if (!stack.empty() && !stack.back().array) {
          // A string in an object followed by ':' is a key.
          std::size_t next = i + 1;
          while (next < text.size() &&
                 (text[next] == ' ' || text[next] == '\t' || text[next] == '\r' || text[next] == '\n'))
            ++next;
          if (next < text.size() && text[next] == ':')
            stack.back().key.assign(text.substr(stringStart, i - stringStart));
        }
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (!stack.empty() && stack.back().array && stack.back().expectElement && c != ']') {
      offsets[stack.back().path].push_back(line);
    }
    if (!stack.empty()) stack.back().expectElement = false;
    if (c == '"') {
      inString = true;
      stringStart = i + 1;
    } else if (c == '[' || c == '{') {
      if (stack.size() >= static_cast<std::size_t>(kDeepestNesting)) {
        error = {line, "nests deeper than " + std::to_string(kDeepestNesting) + " levels"};
        return false;
      }
      std::string path;
      if (!stack.empty()) path = stack.back().path + (stack.back().array ? "[]" : "/" + stack.back().key);
      stack.push_back({c == '[', path, {}, c == '['});
    } else if (c == ']' || c == '}') {
      if (!stack.empty()) stack.pop_back();
    } else if (c == ',' && !stack.empty() && stack.back().array) {
      stack.back().expectElement = true;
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

namespace {

// The line of the k-th element of the array at path; 1 when it cannot be
// told (an array of that path inside another array).
int LineOf(const ElementOffsets& offsets, const std::string& path, std::size_t k) {
  const auto found = offsets.find(path);
  if (found == offsets.end() || k >= found->second.size()) return 1;
  return found->second[k];
}

const std::string* TextAt(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
}

// Reads the records of one array: each gives a date (or nothing: skipped,
// with the reason in skip) and its flow.
struct RecordDay {
  std::optional<int> day;  // nothing: malformed, error set
  int length = 1;
  FlowKind flow = FlowKind::Bleeding;
  std::string skip;  // not empty: passed over, for this reason
};

template <typename ReadRecord>
bool ReadRecords(const ElementOffsets& offsets, const std::string& path, const json& records, ImportedDays& out,
                 InputError& error, ReadRecord read) {
  for (std::size_t k = 0; k < records.size(); ++k) {
    const int line = LineOf(offsets, path, k);
    const json& record = records[k];
    if (!record.is_object()) {
      error = {line, "holds a record that is not an object"};
      return false;
    }
    RecordDay day;
    if (!read(record, line, day, error)) return false;
    if (!day.skip.empty()) {
      out.skipped.push_back({line, day.skip});
    } else if (day.flow == FlowKind::Spotting) {
      out.skipped.push_back({line, "spotting, not a period day"});
    } else if (day.flow == FlowKind::Bleeding) {
      out.days.push_back({*day.day, line, day.length});
    }
  }
  return true;
}

// A date text of a record, refused with its line when it is not one.
bool ReadDate(const json& record, const char* key, int line, std::optional<int>& day, InputError& error) {
  const std::string* cell = TextAt(record, key);
  if (cell == nullptr) {
    error = {line, std::string("holds a record without a \"") + key + "\" text"};
    return false;
  }
  day = ParseDateCell(*cell);
  if (!day) {
    const std::string isoProblem = IsoDateProblem(*cell);
    error = {line, "'" + Printable(*cell) + "' " +
                       (isoProblem.empty() ? std::string("is not a date of the form YYYY-MM-DD") : isoProblem)};
    return false;
  }
  return true;
}

// A flow word of Clue's ("light", "heavy", "spotting"), or of the user's.
bool ReadFlowWord(const std::string& word, const ImportOptions& options, int line, FlowKind& flow, InputError& error) {
  const std::optional<FlowKind> kind = FlowKindOf(word, "", options);
  if (!kind) {
    error = {line, "has the flow value '" + Printable(word) +
                       "' that this tool does not know; say what it means with --flow-values '" + Printable(word) +
                       "=...' (bleeding, spotting or none)"};
    return false;
  }
  flow = *kind;
  return true;
}

std::string TopLevelKeys(const json& document) {
  std::string keys;
  int n = 0;
  for (auto it = document.begin(); it != document.end() && n < 8; ++it, ++n)
    keys += (n ? ", \"" : "\"") + Printable(it.key()) + "\"";
  return keys.empty() ? "no keys" : "the keys " + keys;
}

}  // namespace

bool ReadJsonDays(std::string_view text, const ImportOptions& options, ImportedDays& out, InputError& error) {
  out = {};
  // The depth first: the tree of a file of a million '[' is never built.
  ElementOffsets offsets;
  if (!FindElementOffsets(text, offsets, error)) return false;
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    // Parsed again only to say where it went wrong.
    ErrorCatcher catcher;
    json::sax_parse(text, &catcher, json::input_format_t::json, false);
    error = {LineOfOffset(text, catcher.m_position > 0 ? catcher.m_position - 1 : 0),
             "is not valid JSON: " + catcher.m_message};
    return false;
  }

  if (document.is_array()) {
    // This tool's export and Clue's: {"type": "period", "date": ...}, Clue's
    // with the flow as "value": {"option": "heavy"}; "spotting" records.
    out.layout = "an array of dated records";
    return ReadRecords(offsets, "", document, out, error,
                       [&](const json& record, int line, RecordDay& day, InputError& e) {
                         const std::string* type = TextAt(record, "type");
                         if (type == nullptr) {
                           e = {line, "holds a record without a \"type\" text"};
                           return false;
                         }
                         if (*type != "period" && *type != "spotting") {
                           day.skip = "a record of type '" + Printable(*type) + "'";
                           return true;
                         }
                         if (!ReadDate(record, record.contains("date") ? "date" : "day", line, day.day, e))
                           return false;
                         if (*type == "spotting") {
                           day.flow = FlowKind::Spotting;
                           return true;
                         }
                         const auto value = record.find("value");
                         if (value == record.end()) return true;
                         const json* option = &*value;
                         if (value->is_object() && value->contains("option")) option = &(*value)["option"];
                         if (option->is_array() && option->size() == 1) option = &(*option)[0];
                         if (option->is_object() && option->contains("option")) option = &(*option)["option"];
                         if (!option->is_string()) {
                           e = {line, "holds a period record whose \"value\" is not a flow such as \"heavy\""};
                           return false;
                         }
                         return ReadFlowWord(option->get_ref<const std::string&>(), options, line, day.flow, e);
                       });
  }
  if (!document.is_object()) {
    error = {1, "is JSON but neither an object nor an array of records"};
    return false;
  }
  const auto data = document.find("data");
  if (data != document.end() && data->is_array()) {
    // Clue's older backup: a record per day, its flow in "period" when it bled.
    out.layout = "Clue's backup";
    return ReadRecords(offsets, "/data", *data, out, error,
                       [&](const json& record, int line, RecordDay& day, InputError& e) {
                         if (!ReadDate(record, "day", line, day.day, e)) return false;
                         const std::string* period = TextAt(record, "period");
                         if (period == nullptr) {
                           day.flow = FlowKind::None;
                           return true;
                         }
                         return ReadFlowWord(*period, options, line, day.flow, e);
                       });
  }
  const auto periods = document.find("periods");
  if (periods != document.end() && periods->is_array()) {
    // Mensinator's: every listed date bled.
    out.layout = "Mensinator's export";
    return ReadRecords(offsets, "/periods", *periods, out, error,
                       [&](const json& record, int line, RecordDay& day, InputError& e) {
                         return ReadDate(record, "date", line, day.day, e);
                       });
  }
  const auto operational = document.find("operationalData");
  if (operational != document.end() && operational->is_object() && operational->contains("cycles") &&
      (*operational)["cycles"].is_array()) {
    // Flo's: a record per cycle, its period's first and last day.
    out.layout = "Flo's export";
    out.eachIsStart = true;
    return ReadRecords(offsets, "/operationalData/cycles", (*operational)["cycles"], out, error,
                       [&](const json& record, int line, RecordDay& day, InputError& e) {
                         if (!ReadDate(record, "period_start_date", line, day.day, e)) return false;
                         if (TextAt(record, "period_end_date") == nullptr) return true;
                         std::optional<int> end;
                         if (!ReadDate(record, "period_end_date", line, end, e)) return false;
                         if (*end < *day.day) {
                           e = {line, "holds a period that ends before it starts"};
                           return false;
                         }
                         day.length = *end - *day.day + 1;
                         return true;
                       });
  }
  error = {1, "is JSON, but in no layout this tool reads: its top level holds " + TopLevelKeys(document) +
                  "; expected an array of {\"type\": \"period\", \"date\": \"YYYY-MM-DD\"} records, or Clue's, "
                  "Mensinator's or Flo's export"};
  return false;
}
