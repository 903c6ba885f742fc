// The device's regional date conventions, read once at start-up, and the
// short numeric date text written with them.
#pragma once

#include <cstddef>
#include <string>

#include "model/calendar_dates.h"
#include "platform/api/wintypes.h"

struct LocalePrefs {
  // One 32-bit word of bit-fields; the bits above 11 stay 0.
  unsigned dateOrder : 4 = 0;         // 0 month-day-year, 1 day-month-year, 2 year-month-day
  unsigned firstDayOfWeek : 4 = 0;    // 0 Sunday .. 6 Saturday
  unsigned dayLeadingZero : 2 = 0;    // non-zero: days 1..9 get a leading "0"
  unsigned monthLeadingZero : 2 = 0;  // non-zero: months 1..9 get a leading "0"
  unsigned : 20;
  WCHAR dateSeparator[20] = {};       // may be longer than one character, or empty
};

// The user default locale's conventions. A value that cannot be read counts
// as 0 (an empty separator).
LocalePrefs ReadLocalePrefs();

// The locale's first day of the week counts 0 = Monday .. 6 = Sunday; the
// grid counts 0 = Sunday. Works on the low 4 bits, as the record holds them.
constexpr unsigned FirstDayOfWeekFromLocale(int localeValue) {
  const unsigned v = static_cast<unsigned>(localeValue) & 0xF;
  return v == 6 ? 0 : (v + 1) & 0xF;
}

// The date text of a calendar date in the conventions of prefs: the parts
// joined by the whole separator, the year always four digits.
std::u16string DateText(const LocalePrefs& prefs, int year, int month, int day);

// The program's date text of a day number into a caller's buffer of
// `capacity` characters (the program's callers pass 520), always terminated.
void FormatDateText(const LocalePrefs& prefs, DayNumber day, WCHAR* text, std::size_t capacity = 520);
