/*
 * Converts between SYSTEMTIME fields and a signed count of milliseconds from 1970-01-01, leaving
 * the calendar rules to the civil helpers.
 */
#include "platform/kernel/civil_time.h"

#include "platform/base/civil_date.h"

namespace kernel {
namespace {

constexpr std::int64_t kMillisecondsPerDay = 86400000;

}  // namespace

std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  return civil::DaysFromCivil(year, static_cast<int>(month), static_cast<int>(day));
}

bool IsValidSystemTime(const SYSTEMTIME& t) {
  // The month is tested before DaysInMonth is called, so that helper only gets 1 to 12 from here.
  // wDayOfWeek is not looked at.
  return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= civil::DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
         t.wMilliseconds < 1000;
}

std::int64_t SystemTimeToMilliseconds(const SYSTEMTIME& t) {
  std::int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
  return days * kMillisecondsPerDay + ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000LL + t.wMilliseconds;
}

SYSTEMTIME MillisecondsToSystemTime(std::int64_t milliseconds) {
  std::int64_t days = milliseconds / kMillisecondsPerDay;
  std::int64_t rest = milliseconds % kMillisecondsPerDay;
  // Division truncates toward zero, so a time before 1970 leaves a negative rest: -1 gives day 0
  // and rest -1, which become day -1 and 86399999, the last millisecond of 1969.
  if (rest < 0) {
    rest += kMillisecondsPerDay;
    --days;
  }
  const civil::Date date = civil::CivilFromDays(days);
  SYSTEMTIME t;
  t.wYear = static_cast<WORD>(date.year);
  t.wMonth = static_cast<WORD>(date.month);
  t.wDay = static_cast<WORD>(date.day);
  t.wDayOfWeek = static_cast<WORD>(civil::WeekdayFromDays(days));
  t.wHour = static_cast<WORD>(rest / 3600000);
  t.wMinute = static_cast<WORD>(rest / 60000 % 60);
  t.wSecond = static_cast<WORD>(rest / 1000 % 60);
  t.wMilliseconds = static_cast<WORD>(rest % 1000);
  return t;
}

}  // namespace kernel
