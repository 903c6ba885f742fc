/*
 * Turns a fixed-width date and time text into a SYSTEMTIME, checking the layout first, then the
 * digits, then the ranges, and working out the weekday from the date.
 */
#include "platform/device/clock_text.h"

#include "platform/base/civil_date.h"

namespace device {

namespace {

// Does no bounds check of its own: the caller must have made sure that at + digits lies within the
// text. Signs and spaces are refused, as only digits pass.
bool ReadNumber(std::string_view text, size_t at, size_t digits, int& out) {
  out = 0;
  for (size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

bool ParseClockText(std::string_view text, SYSTEMTIME& out) {
  // "YYYY-MM-DD HH:MM:SS"
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return false;
  }
  int year, month, day, hour, minute, second;
  if (!ReadNumber(text, 0, 4, year) || !ReadNumber(text, 5, 2, month) || !ReadNumber(text, 8, 2, day) ||
      !ReadNumber(text, 11, 2, hour) || !ReadNumber(text, 14, 2, minute) || !ReadNumber(text, 17, 2, second)) {
    return false;
  }
  // The month is checked before DaysInMonth uses it. 2023-02-29 fails here, while 2024-02-29
  // passes.
  if (year < 1601 || month < 1 || month > 12 || day < 1 || day > civil::DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return false;
  }
  SYSTEMTIME t;
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wDayOfWeek = static_cast<WORD>(civil::WeekdayFromDays(civil::DaysFromCivil(year, month, day)));
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  // Written only on success, so a refused text leaves the caller's value as it was.
  out = t;
  return true;
}

}  // namespace device
