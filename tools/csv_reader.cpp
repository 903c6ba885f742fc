#include <algorithm>
#include <cctype>

#include "tools/date_edits.h"
#include "tools/import_readers.h"
#include "tools/iso_date.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The separator used most on the first line, outside quotes; ',' when none.
char DetectSeparator(std::string_view line) {
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

// The fields of one line (RFC 4180 quoting within the line; "" is a quote).
bool SplitFields(std::string_view line, char separator, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  bool quoted = false;
  bool wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && Trim(field).empty()) {
      quoted = wasQuoted = true;
      field.clear();
    } else if (c == separator) {
      fields.emplace_back(wasQuoted ? field : std::string(Trim(field)));
      field.clear();
      wasQuoted = false;
    } else {
      field += c;
    }
  }
  if (quoted) return false;
  fields.emplace_back(wasQuoted ? field : std::string(Trim(field)));
  return true;
}

// A header name in one spelling: lower case, '_' and '-' as spaces.
std::string NormalName(std::string_view name) {
  std::string out;
  for (char c : Trim(name)) {
    if (c == '_' || c == '-') c = ' ';
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool IsStartName(const std::string& n) {
  return n == "start" || n == "period start" || n == "start date" || n == "period start date" || n == "cycle start";
}
bool IsDayName(const std::string& n) {
  return n == "date" || n == "day" || n == "period date" || n == "period day" || n == "bleeding day";
}

}  // namespace

std::optional<int> ParseDateCell(std::string_view cell) {
  if (cell.size() > 10 && (cell[10] == 'T' || cell[10] == ' ')) cell = cell.substr(0, 10);
  return ParseIsoDate(cell);
}

bool ReadCsvDays(std::string_view text, ImportedDays& out, InputError& error) {
  out = {};
  std::vector<std::string> fields;
  char separator = ',';
  int column = -1;
  std::string columnName;
  int line = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view row = Trim(text.substr(at, end - at));
    at = end + 1;
    ++line;
    if (row.empty()) continue;

    if (column < 0) separator = DetectSeparator(row);
    if (!SplitFields(row, separator, fields)) {
      error = {line, "has a quote that is not closed"};
      return false;
    }
    if (column < 0) {
      // The first row: dates mean no header; otherwise it names the columns.
      for (std::size_t i = 0; i < fields.size() && column < 0; ++i) {
        if (ParseDateCell(fields[i])) column = static_cast<int>(i);
      }
      if (column < 0) {
        for (std::size_t i = 0; i < fields.size() && column < 0; ++i) {
          const std::string name = NormalName(fields[i]);
          if (IsStartName(name) || IsDayName(name)) {
            column = static_cast<int>(i);
            out.eachIsStart = IsStartName(name);
            columnName = Printable(fields[i]);
          }
        }
        if (column < 0) {
          error = {line, "names no date column (expected a header 'date' or 'start', or ISO dates YYYY-MM-DD)"};
          return false;
        }
        continue;
      }
    }
    const std::size_t index = static_cast<std::size_t>(column);
    const std::string where = columnName.empty() ? "column " + std::to_string(index + 1) : "column '" + columnName + "'";
    if (index >= fields.size() || fields[index].empty()) {
      error = {line, "has no date in " + where};
      return false;
    }
    const std::optional<int> day = ParseDateCell(fields[index]);
    if (!day) {
      error = {line, "'" + Printable(fields[index]) + "' in " + where + " is not a date of the form YYYY-MM-DD"};
      return false;
    }
    out.days.push_back({*day, line});
  }
  if (column < 0) {
    error = {0, "holds no rows"};
    return false;
  }
  return true;
}
