/*
 * Checks how a day gets its marks from the recorded starts, the statistics and the options word,
 * and how the month grid and the day strip carry those marks. A table of example histories drives
 * two parameterized tests: one compares the day rule with marks written out by hand, the other
 * compares grid and strip with the day rule, so an error in the rule shows in the first and a
 * divergence in the second. The remaining tests cover what the grid adds, other-month and today
 * flags, and the ends of the calendar range. Statistics must be computed from the same history
 * before either is passed on.
 */
#include "model/day_classification.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/model/message_sink.h"

namespace {

// The tables hold offsets from this day, so a mark at offset 9 is the tenth day of the first
// cycle.
constexpr int S = 38000;   // the first recorded start of every case

// A run of days that share one exact flag value; a start is a run of one day, with from equal to
// to.
struct Marks {
  int from, to;   // offsets from S, both included
  DayFlags flags;
};

// One history with its options and the full list of marks it should give. A day missing from the
// list is itself an expectation: it must classify as 0.
struct ClassificationCase {
  const char* what;
  std::vector<int> starts;   // offsets from S
  OptionsWord options;
  std::vector<Marks> marks;  // every other day of S-40 .. S+130 has no mark
};

// Offsets are added in table order, so each table row has to list its starts in ascending order.
CycleHistory HistoryFrom(const std::vector<int>& offsets) {
  CycleHistory h;
  h.SetSize(0, HistoryGrowBy);
  for (int o : offsets) h.Add(static_cast<DayNumber>(S + o));
  return h;
}

// Spreads the runs into one entry per day. Where runs overlap, the later one would overwrite the
// earlier, so the rows keep them apart.
std::map<int, DayFlags> Expected(const ClassificationCase& c) {
  std::map<int, DayFlags> expected;
  for (const Marks& m : c.marks) {
    for (int o = m.from; o <= m.to; ++o) expected[o] = m.flags;
  }
  return expected;
}

// With offsets in use, the window runs from start + shortest - 18 - 1 to start + longest - 11 - 1:
// for 28 and 28 that is 9..16, for 26 and 32 it is 7..20. Fixed days give 7..18 instead. Predicted
// starts follow the last recorded one in steps of the average, so gaps 26 and 32 (average 29)
// after 58 give 87 and 116. A window stops the day before the next start, and the last one listed
// is cut at offset 130, where the test stops looking.
const ClassificationCase kCases[] = {
    {"two starts 28 apart",
     {0, 28},
     DefaultOptions,
     {{0, 0, DAY_PERIOD_START}, {9, 16, DAY_FERTILE}, {28, 28, DAY_PERIOD_START},
      {37, 44, DAY_PREDICTED_FERTILE}, {56, 56, DAY_PREDICTED_START}, {65, 72, DAY_PREDICTED_FERTILE},
      {84, 84, DAY_PREDICTED_START}, {93, 100, DAY_PREDICTED_FERTILE}, {112, 112, DAY_PREDICTED_START},
      {121, 128, DAY_PREDICTED_FERTILE}}},
    {"two starts 28 apart, fixed days",
     {0, 28},
     DefaultOptions | OPT_FIXED_DAYS,
     {{0, 0, DAY_PERIOD_START}, {7, 18, DAY_FERTILE}, {28, 28, DAY_PERIOD_START},
      {35, 46, DAY_PREDICTED_FERTILE}, {56, 56, DAY_PREDICTED_START}, {63, 74, DAY_PREDICTED_FERTILE},
      {84, 84, DAY_PREDICTED_START}, {91, 102, DAY_PREDICTED_FERTILE}, {112, 112, DAY_PREDICTED_START},
      {119, 130, DAY_PREDICTED_FERTILE}}},
    {"gaps 26 and 32: cycle days 8 to 21",
     {0, 26, 58},
     DefaultOptions,
     {{0, 0, DAY_PERIOD_START}, {7, 20, DAY_FERTILE}, {26, 26, DAY_PERIOD_START}, {33, 46, DAY_FERTILE},
      {58, 58, DAY_PERIOD_START}, {65, 78, DAY_PREDICTED_FERTILE}, {87, 87, DAY_PREDICTED_START},
      {94, 107, DAY_PREDICTED_FERTILE}, {116, 116, DAY_PREDICTED_START}, {123, 130, DAY_PREDICTED_FERTILE}}},
    {"a single start predicts nothing", {0}, DefaultOptions, {{0, 0, DAY_PERIOD_START}}},
    {"starts 17 apart count no cycle", {0, 17}, DefaultOptions, {{0, 0, DAY_PERIOD_START}, {17, 17, DAY_PERIOD_START}}},
    {"starts 17 apart, fixed days: the window is cut at the next start",
     {0, 17},
     DefaultOptions | OPT_FIXED_DAYS,
     {{0, 0, DAY_PERIOD_START}, {7, 16, DAY_FERTILE}, {17, 17, DAY_PERIOD_START}}},
    {"a start inside the previous window carries no fertile mark",
     {0, 18},
     DefaultOptions | OPT_FIXED_DAYS,
     {{0, 0, DAY_PERIOD_START}, {7, 17, DAY_FERTILE}, {18, 18, DAY_PERIOD_START},
      {25, 35, DAY_PREDICTED_FERTILE}, {36, 36, DAY_PREDICTED_START}, {43, 53, DAY_PREDICTED_FERTILE},
      {54, 54, DAY_PREDICTED_START}, {61, 71, DAY_PREDICTED_FERTILE}, {72, 72, DAY_PREDICTED_START},
      {79, 89, DAY_PREDICTED_FERTILE}, {90, 90, DAY_PREDICTED_START}, {97, 107, DAY_PREDICTED_FERTILE},
      {108, 108, DAY_PREDICTED_START}, {115, 125, DAY_PREDICTED_FERTILE}, {126, 126, DAY_PREDICTED_START}}},
    {"offsets of a stored word are used as they are (both 0, fixed days clear)",
     {0, 28},
     0x0000,
     {{0, 0, DAY_PERIOD_START}, {27, 27, DAY_FERTILE}, {28, 28, DAY_PERIOD_START},
      {55, 55, DAY_PREDICTED_FERTILE}, {56, 56, DAY_PREDICTED_START}, {83, 83, DAY_PREDICTED_FERTILE},
      {84, 84, DAY_PREDICTED_START}, {111, 111, DAY_PREDICTED_FERTILE}, {112, 112, DAY_PREDICTED_START}}},
};

class Classification : public testing::TestWithParam<ClassificationCase> {};

// The walk begins 40 days before the first start, where no mark may appear, and runs far enough
// for several predicted cycles.
TEST_P(Classification, MarksEveryDayAsTheRulesSay) {
  const ClassificationCase& c = GetParam();
  const CycleHistory history = HistoryFrom(c.starts);
  const CycleStats stats = ComputeCycleStats(history);
  const std::map<int, DayFlags> expected = Expected(c);
  for (int o = -40; o <= 130; ++o) {
    const auto it = expected.find(o);
    // A day without an entry must be exactly 0, so a stray flag fails as surely as a missing one.
    const DayFlags want = it == expected.end() ? 0 : it->second;
    EXPECT_EQ(ClassifyDay(S + o, history, stats, c.options), want) << c.what << ": S + " << o;
  }
}

TEST_P(Classification, MonthGridsAndStripsAgreeWithTheDayRule) {
  const ClassificationCase& c = GetParam();
  const CycleHistory history = HistoryFrom(c.starts);
  const CycleStats stats = ComputeCycleStats(history);
  // Display month and today are both day 0 here; the flags that depend on them are masked off
  // below, so their values do not matter.
  const CycleState state{history, stats, c.options, 0, 0};
  MonthGrid grid;
  // Grids of 42 days laid end to end from S-42, so together they cover the whole range of the
  // table without a gap.
  for (int first = S - 42; first <= S + 130; first += 42) {
    ASSERT_TRUE(BuildMonthGrid(grid, first, state));
    ASSERT_EQ(grid.GetSize(), MonthGridCells);
    DayFlags strip[DayStripLength];
    BuildDayStrip(strip, first, history, stats, c.options);
    for (int i = 0; i < MonthGridCells; ++i) {
      const DayFlags marks = ClassifyDay(first + i, history, stats, c.options);
      EXPECT_EQ(grid[i] & ~(DAY_OTHER_MONTH | DAY_TODAY), marks) << c.what << ": cell " << i;
      // The strip is compared cell by cell with the same day rule for as far as it reaches; both
      // begin on the same day, so one index serves both.
      if (i < DayStripLength) {
        EXPECT_EQ(strip[i], marks) << c.what << ": strip " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, Classification, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ClassificationCase>& info) {
                           // Test names may not contain spaces or punctuation, so the index is
                           // used rather than the text in what, which goes into the failure
                           // messages.
                           return "Case" + std::to_string(info.index);
                         });

TEST(FertileDays, OffsetsFromStartZeroAreTheCycleDaysMinusOne) {
  // Longest 32, shortest 26, average 29: the first day comes from the shortest cycle (26 - 18 - 1
  // = 7) and the last from the longest (32 - 11 - 1 = 20). The average plays no part in the
  // window.
  const CycleStats stats{32, 26, 29};
  EXPECT_EQ(FirstFertileDay(0, DefaultOptions, stats), 7);
  EXPECT_EQ(LastFertileDay(0, DefaultOptions, stats), 20);
  EXPECT_EQ(FirstFertileDay(0, DefaultOptions | OPT_FIXED_DAYS, stats), 7);
  EXPECT_EQ(LastFertileDay(0, DefaultOptions | OPT_FIXED_DAYS, stats), 18);
  // Fixed days ignore both the statistics and the offsets.
  EXPECT_EQ(FirstFertileDay(100, OPT_FIXED_DAYS, CycleStats{}), 107);
  EXPECT_EQ(LastFertileDay(100, OPT_FIXED_DAYS, CycleStats{}), 118);
  // Offsets 16 and 6 (the dialog's other limits) with the same statistics.
  EXPECT_EQ(FirstFertileDay(0, 0x1006, stats), 9);
  // The high byte 0x10 is 16 and the low byte 6, so the window is 26 - 16 - 1 = 9 to 32 - 6 - 1 =
  // 25.
  EXPECT_EQ(LastFertileDay(0, 0x1006, stats), 25);
}

// 2009-03-01 is a Sunday; its grid starts a week earlier to show February.
constexpr int March2009 = 38411;
// March 1 thus falls on cell 7 and March 31 on cell 37; cells 0..6 are February and 38..41 April.
constexpr int GridFirst = March2009 - 7;   // 2009-02-22

// Starts each test with no history and default statistics, so the cells carry just the month and
// today flags until a test adds starts.
class MonthGridTest : public testing::Test {
 protected:
  // The recorded messages are shared by the tests, so leftovers of an earlier test would break the
  // checks for none.
  void SetUp() override { ClearMessages(); }
  CycleHistory history;
  CycleStats stats;
};

TEST_F(MonthGridTest, OtherMonthCellsAndToday) {
  const CycleState state{history, stats, DefaultOptions, March2009, March2009 + 2};
  MonthGrid grid;
  ASSERT_TRUE(BuildMonthGrid(grid, GridFirst, state));
  for (int i = 0; i < MonthGridCells; ++i) {
    const bool inMarch = i >= 7 && i < 38;
    DayFlags want = inMarch ? 0 : DAY_OTHER_MONTH;
    // Today is March 3, which is cell 7 + 2.
    if (i == 9) want |= DAY_TODAY;
    EXPECT_EQ(grid[i], want) << i;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MonthGridTest, TodayOnAnOtherMonthCellOrOutsideTheGrid) {
  struct Case {
    int today;
    int cell;   // -1: none
  };
  // Both end cells, 0 and 41, and the days directly outside them, which must leave the whole grid
  // without a today flag.
  for (Case c : {Case{GridFirst, 0}, Case{GridFirst + 41, 41}, Case{GridFirst - 1, -1}, Case{GridFirst + 42, -1}}) {
    const CycleState state{history, stats, DefaultOptions, March2009, static_cast<DayNumber>(c.today)};
    MonthGrid grid;
    ASSERT_TRUE(BuildMonthGrid(grid, GridFirst, state));
    for (int i = 0; i < MonthGridCells; ++i) {
      EXPECT_EQ((grid[i] & DAY_TODAY) != 0, i == c.cell) << "today " << c.today << " cell " << i;
    }
  }
}

TEST_F(MonthGridTest, PreviousMonthCellsKeepTheirHistoryMarks) {
  // The two starts are 28 days apart and sit on cells 1 and 29, so the fertile window 9..16 begins
  // at cell 10, already in March.
  history.Add(GridFirst + 1);   // 2009-02-23
  history.Add(GridFirst + 29);
  stats = ComputeCycleStats(history);
  const CycleState state{history, stats, DefaultOptions, March2009, 0};
  MonthGrid grid;
  ASSERT_TRUE(BuildMonthGrid(grid, GridFirst, state));
  EXPECT_EQ(grid[1], DAY_OTHER_MONTH | DAY_PERIOD_START);
  EXPECT_EQ(grid[29], DAY_PERIOD_START);
  EXPECT_EQ(grid[10], DAY_FERTILE);   // offset 9 of the first cycle
}

TEST_F(MonthGridTest, OnlyTheMonthFieldIsCompared) {
  // March 2010 shown with the display month of March 2009: no year test.
  const int march2010 = March2009 + 365;
  // No February 29 lies between the two dates, so 365 days on is again March 1. Cells 0..30 are
  // March and cell 31 is April 1, the first to differ in month.
  const CycleState state{history, stats, DefaultOptions, March2009, 0};
  MonthGrid grid;
  ASSERT_TRUE(BuildMonthGrid(grid, march2010, state));
  for (int i = 0; i < 31; ++i) EXPECT_EQ(grid[i] & DAY_OTHER_MONTH, 0) << i;
  EXPECT_EQ(grid[31], DAY_OTHER_MONTH);
}

TEST_F(MonthGridTest, December2031EndsWithUnmarkedOtherMonthDaysAndNoMessage) {
  // Starts every 28 days up to 46380: the predictions would reach into 2032.
  for (int d = 46380 - 28 * 3; d <= 46380; d += 28) history.Add(static_cast<DayNumber>(d));
  stats = ComputeCycleStats(history);
  ASSERT_EQ(stats.average, 28);
  const int december = 46721;   // 2031-12-01, a Monday
  const int first = december - 1;
  const CycleState state{history, stats, DefaultOptions, static_cast<DayNumber>(december), 0};
  MonthGrid grid;
  ASSERT_TRUE(BuildMonthGrid(grid, first, state));
  EXPECT_EQ(grid[0] & DAY_OTHER_MONTH, DAY_OTHER_MONTH);
  for (int i = 1; i <= 31; ++i) EXPECT_EQ(grid[i] & DAY_OTHER_MONTH, 0) << i;
  // Without a mark in December, the bare January cells below would prove nothing about the cut at
  // the end of the year.
  bool anyMarkInDecember = false;
  for (int i = 1; i <= 31; ++i) anyMarkInDecember |= grid[i] != 0;
  EXPECT_TRUE(anyMarkInDecember) << "the case must have predictions near the end of the range";
  for (int i = 32; i < MonthGridCells; ++i) EXPECT_EQ(grid[i], DAY_OTHER_MONTH) << i;
  EXPECT_EQ(CivilDateOfDay(first + 32), (CivilDate{2032, 1, 1}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MonthGridTest, January1904BeginsBeforeDayZeroWithoutAMessage) {
  history.Add(0);
  history.Add(28);
  stats = ComputeCycleStats(history);
  const CycleState state{history, stats, DefaultOptions, 0, 0};
  MonthGrid grid;
  // Cells 0..4 have the negative day numbers -5..-1 and must get the month flag alone. Cell 5 is
  // day 0, which is both a recorded start and today, so 0 counts as a real day and not as "none".
  ASSERT_TRUE(BuildMonthGrid(grid, -5, state));   // 1904-01-01 was a Friday
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grid[i], DAY_OTHER_MONTH) << i;
  EXPECT_EQ(grid[5], DAY_PERIOD_START | DAY_TODAY);
  EXPECT_EQ(CivilDateOfDay(-5), (CivilDate{1903, 12, 27}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MonthGridTest, GridIsRebuiltFromScratch) {
  MonthGrid grid;
  // Larger than a grid and filled with set bits, so a build that kept the size or merged its flags
  // into old cells would be noticed.
  grid.SetSize(50);
  for (int i = 0; i < 50; ++i) grid[i] = 0xFFFF;
  const CycleState state{history, stats, DefaultOptions, March2009, 0};
  ASSERT_TRUE(BuildMonthGrid(grid, March2009, state));
  EXPECT_EQ(grid.GetSize(), MonthGridCells);
  EXPECT_EQ(grid[0], 0);
}

TEST(DayStrip, PredictedStartTodayAndNothingBeyondTheHistory) {
  const int today = 40000;
  CycleHistory history;
  // The last start is 28 days ago and the average is 28, so today itself is the predicted start
  // and the window falls on strip cells 9..16.
  history.Add(static_cast<DayNumber>(today - 56));
  history.Add(static_cast<DayNumber>(today - 28));
  const CycleStats stats = ComputeCycleStats(history);
  DayFlags strip[DayStripLength];
  BuildDayStrip(strip, today, history, stats, DefaultOptions);
  EXPECT_EQ(strip[0], DAY_PREDICTED_START);
  for (int i = 1; i < DayStripLength; ++i) {
    EXPECT_EQ(strip[i], (i >= 9 && i <= 16) ? DAY_PREDICTED_FERTILE : 0) << i;
  }
  const CycleHistory empty;
  BuildDayStrip(strip, today, empty, CycleStats{}, DefaultOptions);
  for (DayFlags f : strip) EXPECT_EQ(f, 0);
}

// A today from 13 December 2031 on gives a strip that runs into 2032. The
// day numbers are good there and the strip's rule has no end: the days past
// 2031-12-31 are marked like any other (the month grid leaves them blank).
TEST(DayStrip, DaysAfter2031AreMarkedByTheSameRule) {
  CycleHistory history;
  for (int d = 46386 - 28 * 3; d <= 46386; d += 28) history.Add(static_cast<DayNumber>(d));   // up to 2030-12-31
  const CycleStats stats = ComputeCycleStats(history);
  ASSERT_EQ(stats.average, 28);
  // Day 46745, which is 359 days after the last start; the next prediction, 13 * 28 = 364 days
  // after it, falls on cell 5, December 30.
  const int today = LastDayNumber - 6;   // 2031-12-25
  DayFlags strip[DayStripLength];
  BuildDayStrip(strip, today, history, stats, DefaultOptions);
  int marksAfter2031 = 0;
  for (int i = 0; i < DayStripLength; ++i) {
    const int day = today + i;
    const int sinceLast = day - 46386;
    DayFlags want = 0;
    if (sinceLast % 28 == 0) {
      want = DAY_PREDICTED_START;
    } else {
      // Integer division drops back to the latest predicted start: day 46759 is 373 days on, 373 /
      // 28 is 13, so start is 46750. Its window opens at 46750 + 9 = 46759, January 8, which is
      // the day beyond 2031 that the count below relies on.
      const int start = 46386 + sinceLast / 28 * 28;
      if (day >= start + 28 - 18 - 1 && day <= start + 28 - 11 - 1) want = DAY_PREDICTED_FERTILE;
    }
    EXPECT_EQ(strip[i], want) << "day " << day;
    if (day > LastDayNumber && want != 0) ++marksAfter2031;
  }
  EXPECT_GT(marksAfter2031, 0) << "the case must predict something in January 2032";
}

}  // namespace
