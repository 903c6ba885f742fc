// The readers of other trackers' exports. Each takes checked text (see
// input_text.h) and either fills ImportedDays or names the first malformed
// line; nothing is merged from a file with any malformed line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/import_options.h"
#include "tools/input_text.h"
#include "tools/period_merge.h"

// A record that is well formed but not taken, with the reason.
struct SkippedRecord {
  int line = 0;
  std::string reason;
};

// A record that is taken, said in the report where a reader has more to
// say than its days (an iCalendar event's summary and dates).
struct TakenRecord {
  int line = 0;
  std::string what;
  std::string name;   // the record's own name, where it has one (an event's summary)
};

struct ImportedDays {
  std::vector<DatedLine> days;
  bool eachIsStart = false;            // the records name periods (starts), not bleeding days
  std::vector<SkippedRecord> skipped;
  std::vector<TakenRecord> taken;
  std::string layout;                  // what the file was read as ("drip's CSV", "Clue's JSON", ...)
};

enum class ImportFormat { Auto, Csv, Json, Ics, HealthXml };

// The format of an "auto" import: from the file name's ending, else from
// the first characters of the text (the first kilobytes suffice).
ImportFormat DetectImportFormat(const std::string& path, std::string_view text);

// "CSV", "JSON", "iCalendar", "Apple Health XML".
const char* ImportFormatName(ImportFormat format);

// CSV by RFC 4180 (see csv_rows.h). A header names the columns: a date
// column ("date", "day", "Datum", ...) with a flow column ("flow",
// "bleeding.value", "Blutung", ...) gives a diary whose rows bleed only when
// their flow says so; spotting and rows an exclude column marks are skipped.
// A "start" column (with perhaps an "end") gives periods; a date column
// alone, bleeding days. A file of more than dates without a flow column is
// refused, naming --flow-column; flow words nobody has said the meaning of
// are refused, naming --flow-values. Dates may be day-month-year or
// month-day-year when the file leaves no doubt or options say which.
bool ReadCsvDays(std::string_view text, const ImportOptions& options, ImportedDays& out, InputError& error);

// A JSON document of any layout, read whole: an array of {"type", "date"}
// records (this tool's export, Clue's), Clue's older backup ({"data": [{"day",
// "period"}]}), Mensinator's ({"periods": [{"date"}]}) and Flo's
// ({"operationalData": {"cycles": [{"period_start_date", "period_end_date"}]}}).
// Anything else is refused with what its top level holds.
bool ReadJsonDays(std::string_view text, const ImportOptions& options, ImportedDays& out, InputError& error);

// Apple Health's export.xml, streamed from path in bounded memory, of any
// size: menstrual-flow records with a flow are bleeding days ("None" is
// none), intermenstrual bleeding is spotting; every other record is passed
// over unread.
bool ReadHealthXmlDays(const std::string& path, ImportedDays& out, InputError& error);

// An iCalendar file: each all-day event's days are bleeding days; in a
// calendar where some events are named as periods ("Period", "Menstruation",
// "Periode", ...), only those: a personal calendar holds holidays and
// birthdays too. Events
// this tool exported as predictions or fertile days are skipped, and so are
// events with a time of day.
bool ReadIcsDays(std::string_view text, ImportedDays& out, InputError& error);
