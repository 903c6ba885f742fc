// The calendar-date conversions are closed forms. Before them the model
// counted years and months from anchor years; that walk is kept here, and
// only here, as the reference: both must give the same result and the same
// report for every day number, every packed value, every day's first and
// last second, and every clock year the device accepts.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "model/calendar_dates.h"
#include "tests/model/device_fixture.h"
#include "tests/model/message_sink.h"

namespace {

// The walk, as it was.
namespace walk {

constexpr DeviceSeconds SecondsPerDay = 86'400;
constexpr DeviceSeconds Seconds1990 = 2'713'996'800;
constexpr DeviceSeconds Seconds2000 = 3'029'529'600;
constexpr DeviceSeconds Seconds2005 = 3'187'382'400;
constexpr int Day1990 = 31412;
constexpr int Day2004 = 36525;
// The walk's own calendar: every fourth year is leap.
constexpr int MonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr bool IsLeapYear(int year) { return year % 4 == 0; }
constexpr int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }
constexpr int DaysInMonth(int year, int month) {
  return MonthLengths[month - 1] + ((month == 2 && IsLeapYear(year)) ? 1 : 0);
}

PackedDate PackDaysOfYear(int year, int days) {
  int month = 0;
  while (days >= DaysInMonth(year, month + 1)) {
    days -= DaysInMonth(year, month + 1);
    ++month;
  }
  return MakePackedDate(year, month + 1, days + 1);
}

// nullopt where the conversion reports.
std::optional<PackedDate> FromSeconds(DeviceSeconds s) {
  if (s >= 4'039'286'400u) return std::nullopt;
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
  return PackDaysOfYear(year, static_cast<int>(s / SecondsPerDay));
}

std::optional<PackedDate> FromDayNumber(int n) {
  if (n < 0 || n > LastDayNumber) return std::nullopt;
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
  return PackDaysOfYear(year, n);
}

std::optional<DayNumber> FromPacked(PackedDate p) {
  const int month = PackedMonth(p);
  const int day = PackedDay(p);
  const int year = PackedYear(p);
  if (month < 1 || month > 12 || day == 0) return std::nullopt;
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
  return static_cast<DayNumber>(total + day - 1);
}

DeviceSeconds ClockSeconds(const SYSTEMTIME& now) {
  const int month = now.wMonth;
  DeviceSeconds days = now.wDay - 1u;
  for (int m = 1; m < month && m <= 12; ++m) days += static_cast<DeviceSeconds>(MonthLengths[m - 1]);
  if (month > 2 && IsLeapYear(now.wYear)) days += 1;
  for (int y = 2005; y < now.wYear; ++y) days += static_cast<DeviceSeconds>(DaysInYear(y));
  const DeviceSeconds x = ((days * 24u + now.wHour) * 60u + now.wMinute) * 60u + now.wSecond;
  return (x & ~DeviceSeconds{1}) + (Seconds2005 + 1u);
}

}  // namespace walk

// What the conversion gave and whether it reported (one message 131). The
// messages are taken and cleared first, so a failure leaves none behind for
// the next input; callers stop at the first failure (ASSERT_NO_FATAL_FAILURE).
template <typename T>
void ExpectSameAsWalk(const std::optional<T>& walked, T got, T fallback, long long input) {
  const std::vector<RecordedMessage> shown = Messages();
  ClearMessages();
  if (walked) {
    ASSERT_EQ(got, *walked) << input;
    ASSERT_TRUE(shown.empty()) << input;
  } else {
    ASSERT_EQ(got, fallback) << input;
    ASSERT_EQ(shown.size(), 1u) << input;
    ASSERT_EQ(shown[0].id, 131) << input;
  }
}

class ClosedFormAgainstTheWalk : public DeviceTest {};

TEST_F(ClosedFormAgainstTheWalk, EveryInputGivesTheWalksResultAndReport) {
  ClearMessages();
  // Every day number a 16-bit field or a small negative can hold.
  for (int n = -400; n <= 0x10000; ++n) {
    PackedDate p = 0;
    PackedDateFromDayNumber(n, p);
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk(walk::FromDayNumber(n), p, InvalidPackedDate, n));
    PackedDate quiet = 0x1234;
    const bool ok = TryPackedDateFromDayNumber(n, quiet);
    ASSERT_EQ(ok, walk::FromDayNumber(n).has_value()) << n;
    ASSERT_EQ(quiet, ok ? *walk::FromDayNumber(n) : PackedDate{0x1234}) << n;
  }
  // Every packed value.
  for (int v = 0; v <= 0xFFFF; ++v) {
    const auto p = static_cast<PackedDate>(v);
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk(walk::FromPacked(p), DayNumberFromPackedDate(p), InvalidDayNumber, v));
  }
  // The first and last second of every day, and the seconds past the range.
  for (long long day = 0; day * 86'400 <= 0xFFFFFFFFll; ++day) {
    for (long long s : {day * 86'400, day * 86'400 + 86'399}) {
      if (s > 0xFFFFFFFFll) continue;
      const auto seconds = static_cast<DeviceSeconds>(s);
      PackedDate p = 0;
      PackedDateFromSeconds(seconds, p);
      ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk(walk::FromSeconds(seconds), p, InvalidPackedDate, s));
    }
  }
  // Every clock year the device's clock accepts, on days before and after
  // the leap day, at midnight and at the last second.
  for (int year = 1601; year <= 30827; ++year) {
    for (int month : {1, 3, 12}) {
      SetClock(year, month, month == 12 ? 31 : 1, month == 12 ? 23 : 0, month == 12 ? 59 : 0,
               month == 12 ? 59 : 0);
      SYSTEMTIME now{};
      GetLocalTime(&now);
      ASSERT_EQ(CurrentDeviceSeconds(), walk::ClockSeconds(now)) << year << "-" << month;
    }
  }
}

}  // namespace
