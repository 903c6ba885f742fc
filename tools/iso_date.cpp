#include "tools/iso_date.h"

#include <cstdio>

#include "model/calendar_dates.h"

namespace {

constexpr bool IsGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInGregorianMonth(int year, int month) {
  return MonthLengths[month - 1] + ((month == 2 && IsGregorianLeapYear(year)) ? 1 : 0);
}

// Days since 1970-01-01 of a proleptic Gregorian date, on 400-year eras
// starting 0000-03-01.
long long DaysSince1970(int year, int month, int day) {
  const long long y = year - (month <= 2 ? 1 : 0);
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;                                    // [0, 399]
  const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;   // [0, 365]
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
  return era * 146097 + doe - 719468;
}

// Day 24107 is 1970-01-01.
constexpr int Day1970 = 24107;

bool ReadDigits(std::string_view text, int& value) {
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

int DayNumberOfCivil(int year, int month, int day) {
  return static_cast<int>(DaysSince1970(year, month, day) + Day1970);
}

std::optional<int> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int year = 0, month = 0, day = 0;
  if (!ReadDigits(text.substr(0, 4), year) || !ReadDigits(text.substr(5, 2), month) ||
      !ReadDigits(text.substr(8, 2), day)) {
    return std::nullopt;
  }
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInGregorianMonth(year, month)) return std::nullopt;
  return DayNumberOfCivil(year, month, day);
}

std::string FormatIsoDate(int day) {
  const CivilDate date = CivilDateOfDay(day);
  char text[16] = {};
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}
