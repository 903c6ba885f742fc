#include "model/cycle_history.h"

#include <algorithm>

CycleStats ComputeCycleStats(const DayNumber* values, int count) {
  CycleStats stats;
  if (values == nullptr || count < 2) return stats;
  int minGap = 9000;
  int maxGap = 0;
  int sum = 0;   // at most count x 38
  int counted = 0;
  for (int k = 0; k + 1 < count; ++k) {
    const int gap = static_cast<int>(values[k + 1]) - static_cast<int>(values[k]);
    if (gap < ShortestCountedGap || gap > LongestCountedGap) continue;
    maxGap = std::max(maxGap, gap);
    minGap = std::min(minGap, gap);
    sum += gap;
    ++counted;
  }
  if (counted == 0) return stats;
  stats.longest = maxGap;
  stats.shortest = minGap;
  // The mean in double precision plus one half, truncated: halves round up
  // (gaps 28, 29 give 29; 28, 28, 29 give 28).
  stats.average = static_cast<int>(static_cast<double>(sum) / counted + 0.5);
  return stats;
}

CycleStats ComputeCycleStats(const CycleHistory& history) {
  return ComputeCycleStats(history.GetData(), history.GetSize());
}

void ComputeCycleStats(const CycleHistory& history, int& longest, int& shortest, int& average) {
  const CycleStats stats = ComputeCycleStats(history);
  longest = stats.longest;
  shortest = stats.shortest;
  average = stats.average;
}

int FindCycleStart(const DayNumber* values, int day, int count, SearchResult& kind) {
  if (values == nullptr || count <= 0 || day < values[0]) {
    kind = SEARCH_BEFORE_FIRST;
    return -1;
  }
  if (day > values[count - 1]) {
    kind = SEARCH_AFTER_LAST;
    return -1;
  }
  int lo = 0;
  int hi = count - 1;
  int mid = 0;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    if (values[mid] == day) {
      kind = SEARCH_EXACT;
      return mid;
    }
    if (values[mid] < day) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  kind = SEARCH_WITHIN;
  return mid < lo ? mid : mid - 1;
}

int FindCycleStart(const CycleHistory& history, int day, SearchResult& kind) {
  return FindCycleStart(history.GetData(), day, history.GetSize(), kind);
}

void SortAndUniqueHistory(CycleHistory& history) {
  DayNumber* first = history.GetData();
  if (first == nullptr) return;
  DayNumber* last = first + history.GetSize();
  // A history read back from its own file is already in order: test that
  // first, a single pass, and sort only when it is not.
  if (!std::is_sorted(first, last)) std::sort(first, last);
  DayNumber* end = std::unique(first, last);
  history.SetSize(static_cast<int>(end - first));
}
