/*
 * Writes the recorded start days as text, CSV with cycle lengths or JSON with dates alone.
 */
#include <nlohmann/json.hpp>

#include "tools/cycle_summary.h"
#include "tools/exporters.h"
#include "tools/iso_date.h"

std::string CsvCell(std::string_view text) {
  std::string cell(text);
  // Spreadsheets may run a cell that starts this way as a formula, so =1+1 is written as '=1+1.
  if (!cell.empty() && (cell[0] == '=' || cell[0] == '+' || cell[0] == '-' || cell[0] == '@' || cell[0] == '\t' ||
                        cell[0] == '\r')) {
    cell.insert(0, 1, '\'');
  }
  if (cell.find_first_of(",;\"\n\r\t") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    // A quote inside a quoted cell is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string ExportCsv(const std::vector<int>& history) {
  std::string out = "start,cycle_days,counted\n";
  for (const CycleRow& row : CycleRows(history)) {
    out += CsvCell(FormatIsoDate(row.start)) + ",";
    // The last start has length 0 and leaves both cells empty, as in 2024-03-01,, with its two
    // commas.
    if (row.length > 0) out += CsvCell(std::to_string(row.length)) + "," + (row.counted ? "yes" : "no");
    else out += ",";
    out += "\n";
  }
  return out;
}

std::string ExportJson(const std::vector<int>& history) {
  nlohmann::json records = nlohmann::json::array();
  for (int day : history) records.push_back({{"type", "period"}, {"date", FormatIsoDate(day)}});
  return records.dump(2) + "\n";
}
