#include "model/calendar_dates.h"

#include "model/model_messages.h"
#include "platform/api/kernel.h"

namespace {

constexpr DeviceSeconds SecondsPerDay = 86'400;
constexpr DeviceSeconds FirstRejectedSecond = 4'039'286'400;   // 46751 x 86400: 2031-12-31 00:00

// The anchors: each conversion starts from the latest one not after its
// input and counts whole years, then months, so that no conversion counts
// a century of years on every call.
constexpr DeviceSeconds Seconds1990 = 2'713'996'800;
constexpr DeviceSeconds Seconds2000 = 3'029'529'600;
constexpr DeviceSeconds Seconds2005 = 3'187'382'400;
constexpr int Day1990 = 31412;
constexpr int Day2004 = 36525;

// Splits days into the month index and the day of that month within year;
// days is below the year's length.
PackedDate PackDaysOfYear(int year, int days) {
  int month = 0;   // [0, 11]
  while (days >= DaysInMonth(year, month + 1)) {
    days -= DaysInMonth(year, month + 1);
    ++month;
  }
  return MakePackedDate(year, month + 1, days + 1);
}

}  // namespace

DeviceSeconds CurrentDeviceSeconds() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const int month = now.wMonth;

  // Days since 1 January of the clock's year; a month outside 1..12 counts
  // no whole months rather than reading past the table.
  DeviceSeconds days = now.wDay - 1u;
  for (int m = 1; m < month && m <= 12; ++m) days += static_cast<DeviceSeconds>(MonthLengths[m - 1]);
  if (month > 2 && IsLeapYear(now.wYear)) days += 1;

  // Years from 2005: a clock year before 2005 adds nothing, so such a clock
  // reads as the same day of the year counted from 2005-01-01.
  for (int y = 2005; y < now.wYear; ++y) days += static_cast<DeviceSeconds>(DaysInYear(y));

  // Unsigned 32-bit arithmetic throughout: a clock far in the future wraps,
  // as it does on the device, and later conversions reject or accept it.
  const DeviceSeconds x = ((days * 24u + now.wHour) * 60u + now.wMinute) * 60u + now.wSecond;
  return (x & ~DeviceSeconds{1}) + (Seconds2005 + 1u);
}

void PackedDateFromSeconds(DeviceSeconds s, PackedDate& out) {
  if (s >= FirstRejectedSecond) {
    ReportDateOutOfRange(DATE_CHECK_CLOCK, static_cast<int>(s), static_cast<int>(FirstRejectedSecond));
    out = InvalidPackedDate;
    return;
  }
  int year = 1904;
  if (s >= Seconds2000) {
    year = 2000;
    s -= Seconds2000;
  } else if (s >= Seconds1990) {
    year = 1990;
    s -= Seconds1990;
  }
  for (DeviceSeconds length = DaysInYear(year) * SecondsPerDay; s >= length;
       length = DaysInYear(year) * SecondsPerDay) {
    s -= length;
    ++year;
  }
  out = PackDaysOfYear(year, static_cast<int>(s / SecondsPerDay));   // [0, 365]
}

bool TryPackedDateFromDayNumber(int n, PackedDate& out) {
  if (n < 0 || n > LastDayNumber) return false;
  int year = 1904;
  if (n >= Day2004) {
    year = 2004;
    n -= Day2004;
  } else if (n >= Day1990) {
    year = 1990;
    n -= Day1990;
  }
  while (n >= DaysInYear(year)) {
    n -= DaysInYear(year);
    ++year;
  }
  out = PackDaysOfYear(year, n);   // n in [0, 365]
  return true;
}

void PackedDateFromDayNumber(int n, PackedDate& out) {
  // A negative n is refused as well: it has no packed date, and the plain
  // steps would build one with a day field of 0 or less.
  if (!TryPackedDateFromDayNumber(n, out)) {
    ReportDateOutOfRange(DATE_CHECK_DAY_NUMBER, n, LastDayNumber);
    out = InvalidPackedDate;
  }
}

DayNumber DayNumberFromPackedDate(PackedDate p) {
  const int month = PackedMonth(p);
  const int day = PackedDay(p);
  const int year = PackedYear(p);   // [1904, 2031]
  if (month < 1 || month > 12 || day == 0) {
    ReportDateOutOfRange(DATE_CHECK_PACKED_DATE, month - 1, year - 1904);
    return InvalidDayNumber;
  }
  int total = 0;
  int from = 1904;
  if (year >= 2004) {
    total = Day2004;
    from = 2004;
  } else if (year >= 1990) {
    total = Day1990;
    from = 1990;
  }
  for (int y = from; y < year; ++y) total += DaysInYear(y);
  for (int m = 1; m < month; ++m) total += DaysInMonth(year, m);
  // At most 46751 + 30: a day past its month's end still fits 16 bits.
  return static_cast<DayNumber>(total + day - 1);
}

DayNumber TodayDayNumber(PackedDate* out) {
  PackedDate today = 0;
  PackedDateFromSeconds(CurrentDeviceSeconds(), today);
  if (out != nullptr) *out = today;
  return DayNumberFromPackedDate(today);
}

CivilDate CivilDateOfDay(int dayNumber) {
  // Days since 1970-01-01 (DayNumber 24107), then the civil-from-days
  // algorithm on 400-year eras starting 0000-03-01.
  const long long z = static_cast<long long>(dayNumber) - 24107 + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;                                  // [0, 146096]
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;   // [0, 399]
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);           // [0, 365]
  const long long mp = (5 * doy + 2) / 153;                                // [0, 11]
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);          // [1, 31]
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);           // [1, 12]
  const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return CivilDate{static_cast<int>(year), month, day};
}
