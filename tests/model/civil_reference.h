// An independent reference calendar for the tests: the proleptic Gregorian
// calendar (century rule included) counted the long way, whole years and
// whole months one by one, so that it shares nothing with the closed forms
// the system uses.
#pragma once

inline bool ReferenceIsLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days since 1970-01-01 of a Gregorian date (month 1..12).
inline long long ReferenceDaysFromCivil(long long y, unsigned m, unsigned d) {
  static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  long long days = 0;
  for (long long year = 1970; year < y; ++year) days += ReferenceIsLeap(year) ? 366 : 365;
  for (long long year = y; year < 1970; ++year) days -= ReferenceIsLeap(year) ? 366 : 365;
  for (unsigned month = 1; month < m; ++month) days += lengths[month - 1] + (month == 2 && ReferenceIsLeap(y) ? 1 : 0);
  return days + d - 1;
}

// Day number (days since 1904-01-01) of a Gregorian date.
inline long long ReferenceDayNumber(int y, int m, int d) {
  return ReferenceDaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) -
         ReferenceDaysFromCivil(1904, 1, 1);
}

// Steps a date forward by one day with the Gregorian rules.
struct ReferenceDate {
  int year, month, day;
  void Advance() {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = ReferenceIsLeap(year);
    const int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
    if (++day > length) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
};
