// The readers of other trackers' exports. Each takes checked text (see
// input_text.h) and either fills ImportedDays or names the first malformed
// line; nothing is merged from a file with any malformed line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/input_text.h"
#include "tools/period_merge.h"

// A record that is well formed but not taken, with the reason.
struct SkippedRecord {
  int line = 0;
  std::string reason;
};

struct ImportedDays {
  std::vector<DatedLine> days;
  bool eachIsStart = false;            // the records name starts, not bleeding days
  std::vector<SkippedRecord> skipped;
};

enum class ImportFormat { Auto, Csv, Json, Ics };

// The format of an "auto" import: from the file name's ending, else from
// the first characters of the text.
ImportFormat DetectImportFormat(const std::string& path, std::string_view text);

// CSV with an ISO date column anywhere; a header row is recognised and its
// column named "start" (or "period start", "start date") marks a file of
// starts, "date" or "day" one of bleeding days. Without a header the first
// column holding a date is taken, as bleeding days. Separators ',', ';' or
// tab; fields may be quoted.
bool ReadCsvDays(std::string_view text, ImportedDays& out, InputError& error);

// A JSON array of {"type": "period", "date": "YYYY-MM-DD"} records, bleeding
// days; records of other types are skipped.
bool ReadJsonDays(std::string_view text, ImportedDays& out, InputError& error);

// An iCalendar file: each all-day event's days are bleeding days. Events
// this tool exported as predictions or fertile days are skipped, and so are
// events with a time of day.
bool ReadIcsDays(std::string_view text, ImportedDays& out, InputError& error);

// A date cell: a strict ISO date, optionally followed by a time ("T08:00"
// or " 08:00") as some trackers write; nothing for anything else.
std::optional<int> ParseDateCell(std::string_view cell);
