// An independent reference calendar for the tests: the closed-form
// days-from-civil algorithm of the proleptic Gregorian calendar (century
// rule included), counted from 1904-01-01.
#pragma once

inline long long ReferenceDaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);              // [0, 399]
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;             // [0, 146096]
  return era * 146097 + static_cast<long long>(doe) - 719468;            // days since 1970-01-01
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
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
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
