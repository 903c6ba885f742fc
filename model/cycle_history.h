// The cycle history: the recorded period starts, their statistics and the
// search that places a day among them.
//
// The history is an ascending array of day numbers without repeats. The
// statistics count only gaps of 18 to 38 days between consecutive starts; a
// missed recording (a gap spanning two cycles) or a too-short interval is
// left out rather than distorting the averages.
#pragma once

#include "model/calendar_dates.h"
#include "platform/afx/growable_array.h"

using CycleHistory = GrowableArray<DayNumber>;

// Growth step of the program's history, set again by every clear and load.
constexpr int HistoryGrowBy = 10;

// Range of entries accepted from the data file: 1970-01-01 .. 2030-12-31.
constexpr int FirstAcceptedEntry = 24107;
constexpr int LastAcceptedEntry = 46386;
constexpr bool IsAcceptedEntry(int day) { return day >= FirstAcceptedEntry && day <= LastAcceptedEntry; }

// Gaps between consecutive starts that count as cycles.
constexpr int ShortestCountedGap = 18;
constexpr int LongestCountedGap = 38;

struct CycleStats {
  int longest = 0;
  int shortest = 0;
  int average = 0;   // mean of the counted gaps, halves rounded up
  friend bool operator==(const CycleStats&, const CycleStats&) = default;
};

// Statistics of count values in array order; all 0 with fewer than two
// entries or no counted gap. Negative gaps (an unordered array) are ignored.
CycleStats ComputeCycleStats(const DayNumber* values, int count);
CycleStats ComputeCycleStats(const CycleHistory& history);
void ComputeCycleStats(const CycleHistory& history, int& longest, int& shortest, int& average);

enum SearchResult : int {
  SEARCH_BEFORE_FIRST = -1,   // day is before the first start; index -1
  SEARCH_EXACT = 0,           // day is a recorded start; its index
  SEARCH_AFTER_LAST = 1,      // day is after the last start; index -1
  SEARCH_WITHIN = 2,          // day lies inside a recorded cycle; index of the latest start before it
};

// Places day in the ascending array values of count entries by halving the
// range. With count <= 0 (no array to search) the answer is
// SEARCH_BEFORE_FIRST and -1, so no caller reads an element that is not there.
int FindCycleStart(const DayNumber* values, int day, int count, SearchResult& kind);
int FindCycleStart(const CycleHistory& history, int day, SearchResult& kind);

// Sorts the history ascending and drops repeated entries, so that the search
// and the statistics describe the real cycles of a hand-made file.
void SortAndUniqueHistory(CycleHistory& history);
