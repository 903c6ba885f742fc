/*
 * Converts between YYYY-MM-DD text and day numbers, and words the reason when text is refused.
 * ParseIsoDate and IsoDateProblem share ReadIsoFields for the form and then test year, month and
 * day by the same rules, so a change to the rules of one must be made in the other as well.
 */
#include "tools/iso_date.h"

#include <cstdio>

#include "model/calendar_dates.h"
#include "platform/base/civil_date.h"

namespace {

// The value stays small because the callers pass pieces of two or four characters; a sign or space
// fails, so "-024" is no year.
bool ReadDigits(std::string_view text, int& value) {
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// The three numbers of text of the form YYYY-MM-DD, real date or not.
bool ReadIsoFields(std::string_view text, int& year, int& month, int& day) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' && ReadDigits(text.substr(0, 4), year) &&
         ReadDigits(text.substr(5, 2), month) && ReadDigits(text.substr(8, 2), day);
}

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

}  // namespace

std::optional<int> ParseIsoDate(std::string_view text) {
  int year = 0, month = 0, day = 0;
  if (!ReadIsoFields(text, year, month, day)) return std::nullopt;
  // The month is tested before DaysInMonth is asked, so that call only sees months 1 to 12.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > civil::DaysInMonth(year, month)) return std::nullopt;
  return DayNumberOfCivil(year, month, day);
}

std::string IsoDateProblem(std::string_view text) {
  int year = 0, month = 0, day = 0;
  if (!ReadIsoFields(text, year, month, day)) return "is not a date of the form YYYY-MM-DD";
  if (year < 1) return "is not a real date (there is no year 0)";
  if (month < 1 || month > 12) return "is not a real date (there is no month " + std::to_string(month) + ")";
  const int length = civil::DaysInMonth(year, month);
  if (day < 1 || day > length) {
    return "is not a real date (" + std::string(kMonthNames[month - 1]) + " " + std::to_string(year) + " has " +
           std::to_string(length) + " days)";
  }
  return {};
}

std::string FormatIsoDate(int day) {
  const CivilDate date = CivilDateOfDay(day);
  char text[16] = {};
  // Zero padding keeps the fixed width the parser demands: year 987 becomes 0987.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}
