// Civil-date arithmetic for the month-calendar control: proleptic Gregorian
// dates as serial day numbers (days since 1970-01-01), weekdays and month
// lengths. Plain functions on plain integers; the control keeps its dates as
// CivilDate values and converts to SYSTEMTIME only at its edges.
#pragma once

#include "platform/api/wintypes.h"
#include "platform/base/civil_date.h"

namespace controls {

using CivilDate = civil::Date;
using civil::DaysInMonth;
using civil::IsLeapYear;

// Days since 1970-01-01 (negative before it).
constexpr long SerialFromCivil(const CivilDate& d) {
  return static_cast<long>(civil::DaysFromCivil(d.year, d.month, d.day));
}

constexpr CivilDate CivilFromSerial(long z) { return civil::CivilFromDays(z); }

// 0 = Sunday .. 6 = Saturday, as SYSTEMTIME.wDayOfWeek.
constexpr int WeekdayOf(const CivilDate& d) { return civil::WeekdayFromDays(SerialFromCivil(d)); }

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
