/*
 * Checks the conversions between day numbers, packed dates, device seconds and civil dates, first
 * against a separately kept reference calendar and then against fixed values. Day 0 is 1904-01-01
 * and day 46751, 2031-12-31, is the last one a packed date holds. Failed conversions return a
 * fallback and record message 131 in a shared list, so the tests check both the value and the
 * list, and clear the list before each input that should report. The later tests set the device
 * clock and follow it through the current seconds to today's date.
 */
#include "model/calendar_dates.h"

#include <gtest/gtest.h>

#include "tests/model/civil_reference.h"
#include "tests/model/device_fixture.h"
#include "tests/model/message_sink.h"

namespace {

// Day in the top five bits, month in the next four, years since 1904 in the low seven: 2009-03-03
// is 6144 + 384 + 105 = 0x19E9. Seven bits of year end at 2031.
constexpr int Packed(int y, int m, int d) { return (d << 11) | (m << 7) | (y - 1904); }

class CalendarDates : public testing::Test {
 protected:
  // The recorded messages outlive a test, so leftovers would break the checks for an empty list.
  void SetUp() override { ClearMessages(); }
};

TEST_F(CalendarDates, EveryDayNumberConvertsBothWaysAsTheReferenceCalendarSays) {
  ReferenceDate date{1904, 1, 1};
  for (int n = 0; n <= LastDayNumber; ++n, date.Advance()) {
    ASSERT_EQ(ReferenceDayNumber(date.year, date.month, date.day), n);
    PackedDate p = 0;
    PackedDateFromDayNumber(n, p);
    ASSERT_EQ(p, Packed(date.year, date.month, date.day)) << "day number " << n;
    ASSERT_EQ(DayNumberFromPackedDate(p), n) << "day number " << n;
    PackedDate quiet = 0;
    ASSERT_TRUE(TryPackedDateFromDayNumber(n, quiet));
    ASSERT_EQ(quiet, p);
  }
  // The loop advances once past the last day, so a year of 2032 shows that LastDayNumber is
  // 2031-12-31.
  EXPECT_EQ(date.year, 2032);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CalendarDates, EverySecondOfADayGivesThatDay) {
  // Stops one short of LastDayNumber, because the conversion from seconds rejects that whole day
  // although the conversion from day numbers accepts it.
  for (int n = 0; n < LastDayNumber; ++n) {
    PackedDate expected = 0;
    PackedDateFromDayNumber(n, expected);
    const DeviceSeconds midnight = static_cast<DeviceSeconds>(n) * 86400u;
    for (DeviceSeconds s : {midnight, midnight + 1, midnight + 43200, midnight + 86399}) {
      PackedDate p = 0;
      PackedDateFromSeconds(s, p);
      ASSERT_EQ(p, expected) << "second " << s;
    }
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CalendarDates, NamedDatesAndAnchorSeams) {
  struct Case {
    int n, y, m, d;
  };
  // Holds both sides of the seams at 1990 (31411, 31412) and 2004 (36524, 36525), and the leap
  // days: 59 is 31 days of January plus 28, so February 29.
  for (Case c : {Case{0, 1904, 1, 1}, Case{59, 1904, 2, 29}, Case{60, 1904, 3, 1}, Case{31411, 1989, 12, 31},
                 Case{31412, 1990, 1, 1}, Case{35064, 2000, 1, 1}, Case{35123, 2000, 2, 29},
                 Case{36524, 2003, 12, 31}, Case{36525, 2004, 1, 1}, Case{36879, 2004, 12, 20},
                 Case{36891, 2005, 1, 1}, Case{38413, 2009, 3, 3}, Case{38511, 2009, 6, 9},
                 Case{24107, 1970, 1, 1}, Case{46386, 2030, 12, 31}, Case{46751, 2031, 12, 31}}) {
    PackedDate p = 0;
    PackedDateFromDayNumber(c.n, p);
    EXPECT_EQ(p, Packed(c.y, c.m, c.d)) << c.n;
  }
  PackedDate p = 0;
  PackedDateFromDayNumber(0, p);
  EXPECT_EQ(p, 0x0880);
  PackedDateFromDayNumber(46751, p);
  EXPECT_EQ(p, 0xFE7F);
  EXPECT_EQ(DayNumberFromPackedDate(0x19E9), 38413);   // 2009-03-03
  // The fallback is itself a real date, day 36879, so only the message tells a failure from that
  // day.
  EXPECT_EQ(InvalidPackedDate, Packed(2004, 12, 20));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CalendarDates, DayNumbersOutsideTheRangeReportAndFallBack) {
  for (int n : {46752, 50000, 65535, 1 << 20, -1, -365}) {
    ClearMessages();
    PackedDate p = 0;
    PackedDateFromDayNumber(n, p);
    EXPECT_EQ(p, InvalidPackedDate) << n;
    ASSERT_EQ(Messages().size(), 1u) << n;
    EXPECT_EQ(Messages()[0].id, 131);
    EXPECT_EQ(Messages()[0].flags, 0u);
    EXPECT_EQ(Messages()[0].numbers, (std::vector<long long>{n, 46751}));

    // An arbitrary start value shows that a refused quiet conversion leaves its output alone.
    PackedDate untouched = 0x1234;
    EXPECT_FALSE(TryPackedDateFromDayNumber(n, untouched));
    EXPECT_EQ(untouched, 0x1234);
    EXPECT_EQ(Messages().size(), 1u) << "the quiet conversion must not report";
  }
}

TEST_F(CalendarDates, PackedDatesWithoutAMonthOrDayReportAndFallBack) {
  struct Case {
    int month, day, year;
  };
  // Months 13 to 15 still fit the four-bit field, so a packed value can hold them.
  for (Case c : {Case{0, 1, 2009}, Case{13, 1, 2009}, Case{14, 5, 1904}, Case{15, 31, 2031}, Case{5, 0, 2009},
                 Case{0, 0, 1950}}) {
    ClearMessages();
    const PackedDate p = MakePackedDate(c.year, c.month, c.day);
    EXPECT_EQ(DayNumberFromPackedDate(p), InvalidDayNumber);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].id, 131);
    // The report carries the zero-based month and the year offset even when the day is at fault:
    // day 0 of May 2009 gives 4 and 105.
    EXPECT_EQ(Messages()[0].numbers, (std::vector<long long>{c.month - 1, c.year - 1904}));
  }
}

TEST_F(CalendarDates, DaysPastTheirMonthRunIntoTheNextMonth) {
  // February 1 is day 38383, and 30 days on is 38413; the day is added without a check against the
  // month's length.
  EXPECT_EQ(DayNumberFromPackedDate(MakePackedDate(2009, 2, 31)), 38413);   // 2009-03-03
  EXPECT_EQ(DayNumberFromPackedDate(MakePackedDate(2000, 2, 30)), 35124);   // 2000-03-01
  EXPECT_EQ(DayNumberFromPackedDate(MakePackedDate(2031, 12, 31)), 46751);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CalendarDates, SecondsFromTheLastDayOnAreRejected) {
  // 46751 * 86400 = 4,039,286,400, the midnight that begins the last day, is the first value
  // refused.
  for (DeviceSeconds s : {4'039'286'400u, 4'039'286'401u, 0xFFFFFFFFu}) {
    ClearMessages();
    PackedDate p = 0;
    PackedDateFromSeconds(s, p);
    EXPECT_EQ(p, InvalidPackedDate);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].id, 131);
    // Passed as the format's two int arguments: the bit patterns of the values.
    EXPECT_EQ(Messages()[0].numbers,
              (std::vector<long long>{static_cast<int>(s), static_cast<int>(4'039'286'400u)}));
  }
}

TEST_F(CalendarDates, CivilDateOfAnyDayMatchesTheReferenceCalendar) {
  ReferenceDate date{1900, 1, 1};
  // Four years of 365 days before 1904 make this -1460, since 1900 is no leap year.
  const int start = static_cast<int>(ReferenceDayNumber(1900, 1, 1));
  for (int n = start; n <= 50000; ++n, date.Advance()) {
    const CivilDate c = CivilDateOfDay(n);
    ASSERT_EQ(c, (CivilDate{date.year, date.month, date.day})) << n;
  }
  // Civil dates go on past both ends of the packed range instead of falling back.
  EXPECT_EQ(CivilDateOfDay(-1), (CivilDate{1903, 12, 31}));
  EXPECT_EQ(CivilDateOfDay(46752), (CivilDate{2032, 1, 1}));
  EXPECT_EQ(CivilDateOfDay(46782), (CivilDate{2032, 1, 31}));
}

// Today's date from the device clock.
class TodayFromClock : public DeviceTest {};

TEST_F(TodayFromClock, EveryDayFrom2005ReadsAsItself) {
  ReferenceDate date{2005, 1, 1};
  // Ends before 2031-12-31, which reports and falls back when read from the clock.
  for (; !(date.year == 2031 && date.month == 12 && date.day == 31); date.Advance()) {
    const long long expected = ReferenceDayNumber(date.year, date.month, date.day);
    for (int hour : {0, 23}) {
      SetClock(date.year, date.month, date.day, hour, hour == 0 ? 0 : 59, hour == 0 ? 0 : 59);
      PackedDate p = 0;
      ASSERT_EQ(TodayDayNumber(&p), expected) << date.year << "-" << date.month << "-" << date.day;
      ASSERT_EQ(p, Packed(date.year, date.month, date.day));
    }
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TodayFromClock, DeviceSecondsAreOddAndCountFrom1904) {
  SetClock(2005, 1, 1, 0, 0, 0);
  // The low bit is forced to one, so seconds 0 and 1 read alike and second 2 gives 403 at the end.
  // The last second of a day, 86399, is odd already, so rounding never moves the date.
  EXPECT_EQ(CurrentDeviceSeconds(), 3'187'382'401u);
  SetClock(2005, 1, 1, 0, 0, 1);
  EXPECT_EQ(CurrentDeviceSeconds(), 3'187'382'401u);
  SetClock(2005, 1, 1, 0, 0, 2);
  EXPECT_EQ(CurrentDeviceSeconds(), 3'187'382'403u);
  SetClock(2009, 3, 3, 23, 59, 59);
  EXPECT_EQ(CurrentDeviceSeconds(), 38413u * 86400u + 86399u);
}

TEST_F(TodayFromClock, LastDayOfTheRangeReportsAndFallsBack) {
  SetClock(2031, 12, 31, 8, 0, 0);
  PackedDate p = 0;
  // 36879 is the day number of the fallback date, 2004-12-20.
  EXPECT_EQ(TodayDayNumber(&p), 36879);
  EXPECT_EQ(p, InvalidPackedDate);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].id, 131);
  EXPECT_EQ(Messages()[0].numbers[1], static_cast<int>(4'039'286'400u));
}

TEST_F(TodayFromClock, ClockYearsBefore2005CountFrom2005) {
  struct Case {
    int clockYear, clockMonth, clockDay;
    int year, month, day;   // what today reads as
  };
  // The year adds no days before 2005, but its own leap day still counts after February:
  // 2004-03-01 is 31 + 28 + 1 = 60 days in, which is 2005-03-02, and 2004-12-31 spills into 2006.
  for (Case c : {Case{2004, 3, 1, 2005, 3, 2}, Case{2004, 1, 1, 2005, 1, 1}, Case{2004, 12, 31, 2006, 1, 1},
                 Case{1999, 7, 4, 2005, 7, 4}, Case{1980, 2, 29, 2005, 3, 1}}) {
    SetClock(c.clockYear, c.clockMonth, c.clockDay);
    EXPECT_EQ(TodayDayNumber(), ReferenceDayNumber(c.year, c.month, c.day))
        << c.clockYear << "-" << c.clockMonth << "-" << c.clockDay;
  }
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
