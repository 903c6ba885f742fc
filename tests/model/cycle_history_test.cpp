/*
 * Checks the cycle statistics, the search for the start a day belongs to, and the sorting of a
 * history, on arrays built in memory with no file or device. Statistics and search first run on
 * tables worked by hand; the search is then compared with a plain scan over a long, uneven series
 * of starts. Both functions are called through two overloads, so a change that reaches just one of
 * them shows up here.
 */
#include "model/cycle_history.h"

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Appends the days exactly as given, neither sorted nor made unique, because several cases need a
// disordered array.
CycleHistory HistoryOf(std::initializer_list<int> days) {
  CycleHistory h;
  h.SetSize(0, HistoryGrowBy);
  for (int d : days) h.Add(static_cast<DayNumber>(d));
  return h;
}

// Starts 38000 + the running sum of gaps.
CycleHistory HistoryWithGaps(std::initializer_list<int> gaps) {
  CycleHistory h;
  int day = 38000;
  h.Add(static_cast<DayNumber>(day));
  for (int g : gaps) h.Add(static_cast<DayNumber>(day += g));
  return h;
}

struct StatsCase {
  const char* what;
  CycleHistory history;
  CycleStats expected;
};

TEST(ComputeCycleStats, CountsOnlyGapsOf18To38Days) {
  const StatsCase cases[] = {
      {"empty", HistoryOf({}), {0, 0, 0}},
      {"one start", HistoryOf({38000}), {0, 0, 0}},
      {"one gap of 28", HistoryOf({38000, 38028}), {28, 28, 28}},
      {"gap 17 ignored, 28 counts", HistoryOf({38000, 38017, 38045}), {28, 28, 28}},
      {"only a gap of 17", HistoryOf({38000, 38017}), {0, 0, 0}},
      {"28.5 rounds up", HistoryWithGaps({28, 29}), {29, 28, 29}},
      {"28.33 rounds down", HistoryWithGaps({28, 28, 29}), {29, 28, 28}},
      {"limits 18 and 38 count", HistoryWithGaps({18, 38}), {38, 18, 28}},
      {"17 and 39 do not", HistoryWithGaps({17, 39}), {0, 0, 0}},
      {"26 and 32", HistoryWithGaps({26, 32}), {32, 26, 29}},
      {"missed recording of 56 left out", HistoryWithGaps({27, 56, 29}), {29, 27, 28}},
      {"negative gap of an unordered array ignored", HistoryOf({38028, 38000, 38030}), {30, 30, 30}},
  };
  for (const StatsCase& c : cases) {
    EXPECT_EQ(ComputeCycleStats(c.history), c.expected) << c.what;
    // The -1 values would betray an output that this overload leaves unwritten.
    int longest = -1, shortest = -1, average = -1;
    ComputeCycleStats(c.history, longest, shortest, average);
    EXPECT_EQ((CycleStats{longest, shortest, average}), c.expected) << c.what;
  }
}

TEST(FindCycleStart, PlacesEachDayAmongTheStarts) {
  const CycleHistory starts = HistoryOf({100, 130, 160});
  struct Case {
    int day;
    int index;
    SearchResult kind;
  };
  // Index -1 stands for both ends, so the kind must tell a day before 100 from one after 160.
  for (Case c : {Case{0, -1, SEARCH_BEFORE_FIRST}, Case{99, -1, SEARCH_BEFORE_FIRST}, Case{100, 0, SEARCH_EXACT},
                 Case{101, 0, SEARCH_WITHIN}, Case{129, 0, SEARCH_WITHIN}, Case{130, 1, SEARCH_EXACT},
                 Case{131, 1, SEARCH_WITHIN}, Case{159, 1, SEARCH_WITHIN}, Case{160, 2, SEARCH_EXACT},
                 Case{161, -1, SEARCH_AFTER_LAST}, Case{46751, -1, SEARCH_AFTER_LAST}}) {
    SearchResult kind = SEARCH_EXACT;
    EXPECT_EQ(FindCycleStart(starts, c.day, kind), c.index) << c.day;
    EXPECT_EQ(kind, c.kind) << c.day;
  }
}

TEST(FindCycleStart, AgreesWithALinearScanForEveryDayOfALongHistory) {
  CycleHistory starts;
  // The steps vary from 17 to 39 days, so the starts are unevenly spaced.
  for (int d = 1000; d < 3000; d += 17 + (d % 23)) starts.Add(static_cast<DayNumber>(d));
  for (int count = 1; count <= starts.GetSize(); count += 7) {
    for (int day = 990; day < 3100; ++day) {
      SearchResult kind = SEARCH_EXACT;
      const int index = FindCycleStart(starts.GetData(), day, count, kind);
      // Stays -1 for a day before the first start; the first branch below takes that case, so
      // starts[latest] is not read with -1.
      int latest = -1;
      for (int k = 0; k < count && starts[k] <= day; ++k) latest = k;
      if (day < starts[0]) {
        ASSERT_EQ(kind, SEARCH_BEFORE_FIRST);
      } else if (day > starts[count - 1]) {
        ASSERT_EQ(kind, SEARCH_AFTER_LAST);
      } else if (starts[latest] == day) {
        ASSERT_EQ(kind, SEARCH_EXACT);
        ASSERT_EQ(index, latest);
      } else {
        ASSERT_EQ(kind, SEARCH_WITHIN) << day;
        ASSERT_EQ(index, latest) << day;
      }
    }
  }
}

TEST(FindCycleStart, AnEmptyArrayReadsNothing) {
  SearchResult kind = SEARCH_EXACT;
  EXPECT_EQ(FindCycleStart(nullptr, 100, 0, kind), -1);
  EXPECT_EQ(kind, SEARCH_BEFORE_FIRST);
  const CycleHistory empty;
  EXPECT_EQ(FindCycleStart(empty, 100, kind), -1);
  EXPECT_EQ(kind, SEARCH_BEFORE_FIRST);
}

TEST(SortAndUniqueHistory, OrdersAndDropsRepeats) {
  CycleHistory h = HistoryOf({38060, 38000, 38030, 38000, 38060, 38030});
  SortAndUniqueHistory(h);
  ASSERT_EQ(h.GetSize(), 3);
  EXPECT_EQ(h[0], 38000);
  EXPECT_EQ(h[1], 38030);
  EXPECT_EQ(h[2], 38060);
  EXPECT_EQ(h.GetGrowBy(), HistoryGrowBy);

  CycleHistory empty;
  SortAndUniqueHistory(empty);
  EXPECT_EQ(empty.GetSize(), 0);
}

}  // namespace
