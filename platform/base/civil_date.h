// The one civil-date arithmetic of the system: dates of the proleptic
// Gregorian calendar as serial day numbers (days since 1970-01-01, negative
// before it), in closed form on 400-year eras that start on 1 March, so that
// the leap day is the last day of its era-year.
//
// Header-only, constexpr and free of any other include: the kernel's clock,
// the month-calendar control and the cycle model (which reaches the device
// only through platform/api) all use it.
#pragma once

namespace civil {

struct Date {
  int year = 1970;
  int month = 1;   // [1, 12]
  int day = 1;     // [1, 31]
  friend constexpr bool operator==(const Date&, const Date&) = default;
};

constexpr bool IsLeapYear(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// month 1..12.
constexpr int DaysInMonth(long long y, int month) {
  constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (month == 2 && IsLeapYear(y)) ? 29 : lengths[month - 1];
}

// Days since 1970-01-01 of year-month-day; month 1..12. The day is linear:
// a day past its month's end counts on into the next month (February 31
// is 3 March in a common year).
constexpr long long DaysFromCivil(long long year, int month, int day) {
  const long long y = year - (month <= 2 ? 1 : 0);
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;                                     // [0, 399]
  const long long mp = month > 2 ? month - 3 : month + 9;                  // [0, 11], March = 0
  const long long doy = (153 * mp + 2) / 5 + day - 1;                      // [0, 365] for a valid day
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;             // [0, 146096]
  return era * 146097 + doe - 719468;
}

// The date of serial day z (days since 1970-01-01). Years must fit an int.
constexpr Date CivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;                                  // [0, 146096]
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;   // [0, 399]
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);           // [0, 365]
  const long long mp = (5 * doy + 2) / 153;                                // [0, 11]
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);          // [1, 31]
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);           // [1, 12]
  return Date{static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

// 0 = Sunday .. 6 = Saturday; 1970-01-01 was a Thursday.
constexpr int WeekdayFromDays(long long z) {
  const long long w = (z + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

}  // namespace civil
