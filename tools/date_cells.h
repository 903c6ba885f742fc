// Date cells of imported files: ISO dates (2024-01-05), and day-month-year
// or month-day-year dates with '.', '/' or '-' (05.01.2024, 01/05/2024),
// each optionally followed by a time of day ("T08:00", " 08:00:00 +0100")
// that is ignored: the day is the one written.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "tools/import_options.h"

// The day number of cell read in order (Auto reads only year-first dates);
// nothing when it is no real date in that order.
std::optional<int> ParseDateCellIn(std::string_view cell, DateOrder order);

// A date cell with the year first; kept for readers of ISO-only formats.
std::optional<int> ParseDateCell(std::string_view cell);

// The order in which every one of cells reads as a date. With Auto given,
// year-first cells need no choice; year-last cells decide between day-month
// and month-day only when some cell can be read one way alone and all read
// that way. ambiguous is set when both orders read every cell: the caller
// refuses and names the option. The result is Auto when the cells leave no
// choice to make (all year-first, or none read at all).
DateOrder DecideDateOrder(const std::vector<std::string_view>& cells, DateOrder given, bool& ambiguous);

