#include "model/calendar_dates.h"

#include <array>

#include "model/model_messages.h"
#include "platform/api/kernel.h"

namespace {

constexpr DeviceSeconds SecondsPerDay = 86'400;
constexpr DeviceSeconds FirstRejectedSecond = 4'039'286'400;   // 46751 x 86400: 2031-12-31 00:00
constexpr DeviceSeconds Seconds2005 = 3'187'382'400;
// Day number 0, 1904-01-01, as a serial day of the civil-date arithmetic.
constexpr long long Serial1904 = -24107;

// Days before the first of month m (index m - 1) in a common year; the last
// entry, for a month past December, counts the whole year.
constexpr std::array<DeviceSeconds, 13> DaysBeforeEachMonth() {
  constexpr int CommonYear = 2001;
  std::array<DeviceSeconds, 13> before{};
  for (int m = 0; m < 12; ++m) before[m + 1] = before[m] + static_cast<DeviceSeconds>(civil::DaysInMonth(CommonYear, m + 1));
  return before;
}
// The clock count's leap days: every fourth year, the same rule its count of
// whole years below uses (it agrees with the calendar's until 2100, far past
// the last accepted second, and keeps the seconds a far clock reports).
constexpr bool ClockCountsLeap(unsigned year) { return year % 4 == 0; }
constexpr std::array<DeviceSeconds, 13> DaysBeforeMonth = DaysBeforeEachMonth();
static_assert(DaysBeforeMonth[2] == 59 && DaysBeforeMonth[12] == 365);

// Day numbers and civil dates, kept here so that the conversions inline
// them (the exported CivilDateOfDay and DayNumberOfCivil are calls through
// the library's symbol table).
civil::Date CivilOfDay(int n) { return civil::CivilFromDays(n + Serial1904); }
int DayOfCivil(int year, int month, int day) {
  return static_cast<int>(civil::DaysFromCivil(year, month, day) - Serial1904);
}

// The packed date of day n, 0..46751.
PackedDate PackDayNumber(int n) {
  const civil::Date d = CivilOfDay(n);
  return MakePackedDate(d.year, d.month, d.day);
}

}  // namespace

DeviceSeconds CurrentDeviceSeconds() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const int month = now.wMonth;

  // Days since 1 January of the clock's year; a month outside 1..12 counts
  // no whole months below 1 and the whole year above 12 (the table's ends).
  DeviceSeconds days = now.wDay - 1u + DaysBeforeMonth[month < 1 ? 0 : (month > 12 ? 12 : month - 1)];
  if (month > 2 && ClockCountsLeap(now.wYear)) days += 1;

  // Years from 2005, every fourth one leap (the years 2008, 2012, ... below
  // the clock's year): a clock year before 2005 adds nothing, so such a
  // clock reads as the same day of the year counted from 2005-01-01.
  if (now.wYear > 2005) {
    const DeviceSeconds years = now.wYear - 2005u;
    days += years * 365u + (now.wYear - 1u) / 4u - 2004u / 4u;
  }

  // Unsigned 32-bit arithmetic throughout: a clock far in the future wraps,
  // as it does on the device, and later conversions reject or accept it.
  const DeviceSeconds x = ((days * 24u + now.wHour) * 60u + now.wMinute) * 60u + now.wSecond;
  return (x & ~DeviceSeconds{1}) + (Seconds2005 + 1u);
}

void PackedDateFromSeconds(DeviceSeconds s, PackedDate& out) {
  if (s >= FirstRejectedSecond) {
    ReportDateOutOfRange(DATE_CHECK_CLOCK, s, FirstRejectedSecond);
    out = InvalidPackedDate;
    return;
  }
  out = PackDayNumber(static_cast<int>(s / SecondsPerDay));   // [0, 46750]
}

bool TryPackedDateFromDayNumber(int n, PackedDate& out) {
  if (n < 0 || n > LastDayNumber) return false;
  out = PackDayNumber(n);
  return true;
}

void PackedDateFromDayNumber(int n, PackedDate& out) {
  // A negative n is refused as well: it has no packed date, and the plain
  // steps would build one with a day field of 0 or less.
  if (!TryPackedDateFromDayNumber(n, out)) {
    ReportDateOutOfRange(DATE_CHECK_DAY_NUMBER, static_cast<unsigned>(n), static_cast<unsigned>(LastDayNumber));
    out = InvalidPackedDate;
  }
}

DayNumber DayNumberFromPackedDate(PackedDate p) {
  const int month = PackedMonth(p);
  const int day = PackedDay(p);
  const int year = PackedYear(p);   // [1904, 2031]
  if (month < 1 || month > 12 || day == 0) {
    ReportDateOutOfRange(DATE_CHECK_PACKED_DATE, static_cast<unsigned>(month - 1), static_cast<unsigned>(year - 1904));
    return InvalidDayNumber;
  }
  // The day counts on past its month's end; at most 46751 + 30, which
  // still fits 16 bits.
  return static_cast<DayNumber>(DayOfCivil(year, month, day));
}

DayNumber TodayDayNumber(PackedDate* out) {
  PackedDate today = 0;
  PackedDateFromSeconds(CurrentDeviceSeconds(), today);
  if (out != nullptr) *out = today;
  return DayNumberFromPackedDate(today);
}

CivilDate CivilDateOfDay(int dayNumber) { return CivilOfDay(dayNumber); }

int DayNumberOfCivil(const CivilDate& date) { return DayOfCivil(date.year, date.month, date.day); }
int DayNumberOfCivil(int year, int month, int day) { return DayOfCivil(year, month, day); }
