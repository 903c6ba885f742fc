// Civil-date arithmetic for the month-calendar control: proleptic Gregorian
// dates as serial day numbers (days since 1970-01-01), weekdays and month
// lengths. Plain functions on plain integers; the control keeps its dates as
// CivilDate values and converts to SYSTEMTIME only at its edges.
#pragma once

#include "platform/api/wintypes.h"

namespace controls {

struct CivilDate {
  int year = 1970;
  int month = 1;   // [1, 12]
  int day = 1;     // [1, DaysInMonth]
  friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

constexpr bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(int y, int m) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsLeapYear(y)) ? 29 : kDays[(m - 1) % 12];
}

// Days since 1970-01-01 (negative before it).
constexpr long SerialFromCivil(const CivilDate& d) {
  int y = d.year - (d.month <= 2 ? 1 : 0);
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;                                         // [0, 399]
  long mp = (d.month + 9) % 12;                                     // [0, 11], March = 0
  long doy = (153 * mp + 2) / 5 + d.day - 1;                        // [0, 365]
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                 // [0, 146096]
  return era * 146097 + doe - 719468;
}

constexpr CivilDate CivilFromSerial(long z) {
  z += 719468;
  long era = (z >= 0 ? z : z - 146096) / 146097;
  long doe = z - era * 146097;                                      // [0, 146096]
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365]
  long mp = (5 * doy + 2) / 153;                                    // [0, 11]
  int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);         // [1, 31]
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);          // [1, 12]
  int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

// 0 = Sunday .. 6 = Saturday, as SYSTEMTIME.wDayOfWeek.
constexpr int WeekdayOf(const CivilDate& d) {
  long s = SerialFromCivil(d);   // 1970-01-01 was a Thursday (4)
  long w = (s + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

constexpr bool IsValidCivil(const CivilDate& d) {
  return d.year >= 1601 && d.year <= 30827 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= DaysInMonth(d.year, d.month);
}

inline CivilDate CivilFromSystemTime(const SYSTEMTIME& st) { return {st.wYear, st.wMonth, st.wDay}; }

inline SYSTEMTIME SystemTimeFromCivil(const CivilDate& d) {
  SYSTEMTIME st;
  st.wYear = static_cast<WORD>(d.year);
  st.wMonth = static_cast<WORD>(d.month);
  st.wDay = static_cast<WORD>(d.day);
  st.wDayOfWeek = static_cast<WORD>(WeekdayOf(d));
  return st;
}

// The same day of month in the month delta months away, clamped to its length.
constexpr CivilDate AddMonths(const CivilDate& d, int delta) {
  int index = d.year * 12 + (d.month - 1) + delta;
  int y = index / 12, m = index % 12 + 1;
  int day = d.day > DaysInMonth(y, m) ? DaysInMonth(y, m) : d.day;
  return {y, m, day};
}

}  // namespace controls
