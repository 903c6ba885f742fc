/*
 * Checks WeekdayOf, which takes month, day and year and counts weekdays from Sunday as 0, against
 * a weekday derived from a reference day count. Valid dates must match it without a message;
 * rejected ones must give 0 and one message. The message sink is shared by the tests, so the
 * fixture empties it before each.
 */
#include "model/weekday.h"

#include <gtest/gtest.h>

#include "tests/model/civil_reference.h"
#include "tests/model/message_sink.h"

namespace {

class Weekday : public testing::Test {
 protected:
  void SetUp() override { ClearMessages(); }
};

int ReferenceWeekday(int y, int m, int d) {
  const long long days = ReferenceDaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
  // The remainder is negative before 1970, so 7 is added before the final modulo: 1904-01-01 is
  // day -24107, giving -6 + 7 + 4 = 5, Friday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);   // 1970-01-01 was a Thursday
}

TEST_F(Weekday, EveryDateOfTheRangeAsTheReferenceCalendarSays) {
  for (ReferenceDate date{1904, 1, 1}; date.year <= 2031; date.Advance()) {
    ASSERT_EQ(WeekdayOf(date.month, date.day, date.year), ReferenceWeekday(date.year, date.month, date.day))
        << date.year << "-" << date.month << "-" << date.day;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Weekday, NamedDates) {
  EXPECT_EQ(WeekdayOf(1, 1, 1904), 5);     // Friday
  EXPECT_EQ(WeekdayOf(3, 3, 2009), 2);     // Tuesday
  EXPECT_EQ(WeekdayOf(12, 31, 2031), 3);   // Wednesday
  // The day is not compared with its month: 31 April is 1 May.
  EXPECT_EQ(WeekdayOf(4, 31, 2009), WeekdayOf(5, 1, 2009));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Weekday, InputOutsideTheRangesReportsMonthAndYearAndGivesSunday) {
  struct Case {
    int month, day, year;
  };
  for (Case c : {Case{1, 1, 2032}, Case{13, 1, 2009}, Case{0, 5, 2009}, Case{5, 0, 2009}, Case{5, 32, 2009},
                 Case{12, 31, 1903}, Case{-1, 1, 2000}}) {
    ClearMessages();
    // 0 is also the answer for a real Sunday, so the message is what tells a rejected date apart.
    EXPECT_EQ(WeekdayOf(c.month, c.day, c.year), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].id, 131);
    EXPECT_EQ(Messages()[0].flags, 0u);
    EXPECT_EQ(Messages()[0].numbers, (std::vector<long long>{c.month, c.year}));
  }
}

}  // namespace
