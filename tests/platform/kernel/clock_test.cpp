// The device clock: calendar arithmetic, virtual time, a configured start.
#include <ctime>
#include <thread>

#include "kernel_test_support.h"
#include "platform/kernel/civil_time.h"
#include "platform/kernel/services.h"

namespace {

using kernel_test::DeviceFolderTest;
using test_support::Time;

// Checks the conversion between day numbers and calendar dates, then the device clock when it is
// virtual, when it starts at a configured time and when it follows the host. The clock tests write
// the settings first, then call kernel::ResetForTests, and read the time only after that. Local
// time and device milliseconds are checked separately, because setting the clock may move only the
// first.
TEST(CivilTime, EveryDayFrom1601To2100RoundTripsWithItsWeekday) {
  std::int64_t first = kernel::DaysFromCivil(1601, 1, 1);
  std::int64_t last = kernel::DaysFromCivil(2100, 12, 31);
  WORD expectedWeekday = 1;   // 1601-01-01 was a Monday
  // The day before the range, 1600-12-31, gives the first pass something to compare with.
  // IsValidSystemTime refuses that date, but the conversion still has to produce it.
  SYSTEMTIME previous = kernel::MillisecondsToSystemTime((first - 1) * 86400000LL);
  for (std::int64_t day = first; day <= last; ++day) {
    SYSTEMTIME t = kernel::MillisecondsToSystemTime(day * 86400000LL);
    ASSERT_TRUE(kernel::IsValidSystemTime(t)) << day;
    ASSERT_EQ(kernel::DaysFromCivil(t.wYear, t.wMonth, t.wDay), day);
    ASSERT_EQ(t.wDayOfWeek, expectedWeekday) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
    // Consecutive days: the next day of the month, or the first of the next month.
    bool nextDay = t.wYear == previous.wYear && t.wMonth == previous.wMonth && t.wDay == previous.wDay + 1;
    // The remainder turns December into January: 12 % 12 + 1 = 1.
    bool nextMonth = t.wDay == 1 && (t.wMonth == previous.wMonth % 12 + 1);
    ASSERT_TRUE(nextDay || nextMonth) << day;
    // Weekdays run from 0 for Sunday to 6 for Saturday, so 6 is followed by 0.
    expectedWeekday = static_cast<WORD>((expectedWeekday + 1) % 7);
    previous = t;
  }
}

TEST(CivilTime, ValidatesEveryField) {
  EXPECT_TRUE(kernel::IsValidSystemTime(Time(2024, 2, 29, 23, 59, 59, 0, 999)));
  EXPECT_FALSE(kernel::IsValidSystemTime(Time(2023, 2, 29)));
  // Divisible by 100 but not by 400, so 1900 has no 29 February, while 2000 has one.
  EXPECT_FALSE(kernel::IsValidSystemTime(Time(1900, 2, 29)));
  EXPECT_TRUE(kernel::IsValidSystemTime(Time(2000, 2, 29)));
  EXPECT_FALSE(kernel::IsValidSystemTime(Time(2024, 13, 1)));
  EXPECT_FALSE(kernel::IsValidSystemTime(Time(2024, 4, 31)));
  EXPECT_FALSE(kernel::IsValidSystemTime(Time(2024, 1, 1, 24)));
  // The day before the earliest year that is accepted, 1601.
  EXPECT_FALSE(kernel::IsValidSystemTime(Time(1600, 12, 31)));
  EXPECT_FALSE(kernel::IsValidSystemTime(Time(2024, 1, 0)));
}

class ClockTest : public DeviceFolderTest {};

TEST_F(ClockTest, AVirtualClockMovesOnlyWhenAdvanced) {
  device::CurrentSettings().virtualClock = true;
  device::CurrentSettings().clockStart = Time(2031, 12, 31, 23, 59, 59, 0, 500);
  kernel::ResetForTests();
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2031);
  EXPECT_EQ(now.wDayOfWeek, 3);   // a Wednesday
  EXPECT_EQ(GetTickCount(), 0u);
  // Real time passes here, and the virtual clock must not notice it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  GetLocalTime(&now);
  EXPECT_EQ(now.wMilliseconds, 500);
  // 500 ms + 600 ms carries through every field up to the year: 23:59:59.500 on 31 December
  // becomes 00:00:00.100 on 1 January 2032.
  kernel::AdvanceClock(600);
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2032);
  EXPECT_EQ(now.wMonth, 1);
  EXPECT_EQ(now.wDay, 1);
  EXPECT_EQ(now.wDayOfWeek, 4);
  EXPECT_EQ(now.wMilliseconds, 100);
  EXPECT_EQ(kernel::DeviceMilliseconds(), 600u);
  // Setting the clock moves local time, not device time.
  kernel::SetClock(Time(2004, 2, 29, 8, 30));
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2004);
  EXPECT_EQ(now.wMonth, 2);
  EXPECT_EQ(now.wDay, 29);
  EXPECT_EQ(now.wHour, 8);
  EXPECT_EQ(now.wDayOfWeek, 0);   // a Sunday
  EXPECT_EQ(kernel::DeviceMilliseconds(), 600u);
  // One day of milliseconds, taken from 29 February, has to land on 1 March.
  kernel::AdvanceClock(24u * 3600 * 1000);
  GetLocalTime(&now);
  EXPECT_EQ(now.wMonth, 3);
  EXPECT_EQ(now.wDay, 1);
  EXPECT_EQ(now.wDayOfWeek, 1);
}

TEST_F(ClockTest, AnInvalidSetClockIsRefused) {
  device::CurrentSettings().virtualClock = true;
  device::CurrentSettings().clockStart = Time(2010, 5, 6);
  kernel::ResetForTests();
  // A date that does not exist. The refusal shows in the last error, and the clock must still give
  // its start date afterwards.
  kernel::SetClock(Time(2010, 2, 30));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_EQ(now.wMonth, 5);
  EXPECT_EQ(now.wDay, 6);
}

TEST_F(ClockTest, AClockStartRunsOnWithTheHostsTime) {
  device::CurrentSettings().clockStart = Time(2007, 3, 4, 10, 0, 0);
  kernel::ResetForTests();
  SYSTEMTIME first, later;
  GetLocalTime(&first);
  EXPECT_EQ(first.wYear, 2007);
  EXPECT_EQ(first.wDay, 4);
  EXPECT_EQ(first.wHour, 10);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  GetLocalTime(&later);
  std::int64_t elapsed = kernel::SystemTimeToMilliseconds(later) - kernel::SystemTimeToMilliseconds(first);
  // Slightly less than the 30 ms slept, to allow for rounding. There is no upper limit, as a busy
  // machine may sleep longer.
  EXPECT_GE(elapsed, 25);
  EXPECT_GE(kernel::DeviceMilliseconds(), 25u);
}

TEST_F(ClockTest, WithoutSettingsTheClockIsTheHostsLocalTime) {
  kernel::ResetForTests();
  SYSTEMTIME now;
  GetLocalTime(&now);
  time_t host = time(nullptr);
  std::tm local;
  localtime_r(&host, &local);
  // tm_year counts from 1900. The weekday needs no change, since both sides count from Sunday as
  // 0.
  EXPECT_EQ(now.wYear, local.tm_year + 1900);
  EXPECT_EQ(now.wDayOfWeek, local.tm_wday);
  EXPECT_TRUE(kernel::IsValidSystemTime(now));
}

// Each reading lies between the host seconds around it, also across a change of
// second (the clock keeps the last second it converted).
TEST_F(ClockTest, TheHostClockFollowsTheHostAcrossSeconds) {
  kernel::ResetForTests();
  auto secondOfDay = [](time_t t) {
    std::tm local;
    localtime_r(&t, &local);
    return (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
  };
  // time() reads a coarse clock that may lag the one the device reads.
  auto hostNow = [] {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
  };
  int secondsSeen = 0;
  int lastSecond = -1;
  // Runs until two different seconds were read, so at least one change of second is crossed. The
  // first reading counts as one, because lastSecond starts at -1.
  while (secondsSeen < 2) {
    const time_t before = hostNow();
    SYSTEMTIME now;
    GetLocalTime(&now);
    const time_t after = hostNow();
    // Within [before, after] as seconds of the day, also across midnight and
    // when the machine stalled between the two readings.
    const int second = (now.wHour * 60 + now.wMinute) * 60 + now.wSecond;
    // Adding a day before the remainder keeps the difference from going negative: from 86399 to 0
    // gives 1. A reading earlier than "before" turns into a number near 86400 and fails the check
    // below.
    const int sinceBefore = (second - secondOfDay(before) + 86400) % 86400;
    ASSERT_LE(sinceBefore, (secondOfDay(after) - secondOfDay(before) + 86400) % 86400) << second;
    if (second != lastSecond) ++secondsSeen;
    lastSecond = second;
    // Short against a second, so the clock is read many times within one second and soon after it
    // changes.
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
  }
}

}  // namespace
