// The export formats: CSV and JSON of the recorded starts, and an
// iCalendar file (RFC 5545, written by libical) with the recorded starts,
// the predicted starts and the fertile days as all-day events.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "tools/calendar_outlook.h"
#include "tools/ics_kinds.h"

// One CSV cell. A cell that a spreadsheet would take for a formula (it
// begins with '=', '+', '-', '@', a tab or a carriage return) gets a
// leading apostrophe, and a cell with a separator, quote or line break is
// quoted, so opening an export never runs anything.
std::string CsvCell(std::string_view text);

// "start,cycle_days,counted" and one row per recorded start; the last start
// has no length. Importing it gives back exactly these starts.
std::string ExportCsv(const std::vector<int>& history);

// [{"type": "period", "date": "YYYY-MM-DD"}, ...], the records the JSON
// import reads.
std::string ExportJson(const std::vector<int>& history);

// Every recorded start, and the outlook's predicted starts and fertile
// days, titled in language; stamped with now (UTC), which also gives every
// event its SEQUENCE. False when libical could not build it.
bool ExportIcs(const std::vector<int>& history, const CalendarOutlook& outlook, IcsLanguage language, std::time_t now,
               std::string& out);
