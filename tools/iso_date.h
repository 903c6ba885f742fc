// ISO dates ("2024-01-05") and the calendar's day numbers (days since
// 1904-01-01, day 0). Parsing accepts any real date of the years 0001-9999,
// also outside the day-number range, so that a date out of range can be
// refused with its own reason rather than called malformed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The day number of a strict YYYY-MM-DD date (exactly ten characters, a
// real day of its month); nothing for anything else.
std::optional<int> ParseIsoDate(std::string_view text);

// Why text is not a date ParseIsoDate accepts: "is not a date of the form
// YYYY-MM-DD", or for text of that form "is not a real date (February 2024
// has 29 days)"; empty when it is accepted.
std::string IsoDateProblem(std::string_view text);

// The date of day as YYYY-MM-DD (proleptic Gregorian).
std::string FormatIsoDate(int day);
