#include "model/day_classification.h"

namespace {

// Cycle days 8 and 19 of the fixed-days rule, as offsets from the start.
constexpr int FixedFirstOffset = 7;
constexpr int FixedLastOffset = 18;

}  // namespace

int FirstFertileDay(int start, Settings settings, const CycleStats& stats) {
  if (settings.FixedDays()) return start + FixedFirstOffset;
  return start + stats.shortest - settings.ShortestOffset() - 1;
}

int LastFertileDay(int start, Settings settings, const CycleStats& stats) {
  if (settings.FixedDays()) return start + FixedLastOffset;
  return start + stats.longest - settings.LongestOffset() - 1;
}

bool IsInFertileWindow(int day, int start, Settings settings, const CycleStats& stats) {
  return FirstFertileDay(start, settings, stats) <= day && day <= LastFertileDay(start, settings, stats);
}

DayFlags ClassifyDay(int day, const CycleHistory& history, const CycleStats& stats, Settings settings) {
  if (day < 0 || history.IsEmpty()) return 0;
  SearchResult kind = SEARCH_BEFORE_FIRST;
  const int index = FindCycleStart(history, day, kind);
  switch (kind) {
    case SEARCH_BEFORE_FIRST:
      return 0;
    case SEARCH_EXACT:
      return DAY_PERIOD_START;
    case SEARCH_WITHIN:
      // A recorded cycle's window ends at the next recorded start: the
      // search names the latest start before day.
      if (!history.IsValidIndex(index)) return 0;
      return IsInFertileWindow(day, history[index], settings, stats) ? DAY_FERTILE : 0;
    case SEARCH_AFTER_LAST:
      break;
  }
  // After the last recorded start L: predicted starts every A days, and the
  // window of the cycle (current or predicted) that holds day. Without an
  // average nothing is predicted, not even the current cycle's window.
  const int average = stats.average;
  if (average <= 0) return 0;
  const int last = history[history.GetUpperBound()];
  const int sinceLast = day - last;   // > 0
  if (sinceLast % average == 0) return DAY_PREDICTED_START;
  const int cycleStart = last + (sinceLast / average) * average;
  return IsInFertileWindow(day, cycleStart, settings, stats) ? DAY_PREDICTED_FERTILE : 0;
}

bool BuildMonthGrid(MonthGrid& grid, int firstDay, const CycleState& state) {
  if (!grid.SetSize(MonthGridCells)) return false;
  for (int i = 0; i < MonthGridCells; ++i) grid[i] = 0;

  // The shown month comes from a stored day number that is always valid; a
  // bad one falls back as the reporting conversion would, without a message.
  PackedDate shown = InvalidPackedDate;
  TryPackedDateFromDayNumber(state.displayMonth, shown);
  const int shownMonth = PackedMonth(shown);

  for (int i = 0; i < MonthGridCells; ++i) {
    PackedDate date = 0;
    if (!TryPackedDateFromDayNumber(firstDay + i, date) || PackedMonth(date) != shownMonth) {
      grid[i] |= DAY_OTHER_MONTH;
    }
  }
  const int today = state.today;
  if (firstDay <= today && today < firstDay + MonthGridCells) grid[today - firstDay] |= DAY_TODAY;

  if (state.history.IsEmpty()) return true;
  for (int i = 0; i < MonthGridCells; ++i) {
    const int day = firstDay + i;
    if (day < 0 || day > LastDayNumber) continue;
    grid[i] |= ClassifyDay(day, state.history, state.stats, state.settings);
  }
  return true;
}

void BuildDayStrip(DayFlags (&strip)[DayStripLength], int firstDay, const CycleHistory& history,
                   const CycleStats& stats, Settings settings) {
  for (int i = 0; i < DayStripLength; ++i) strip[i] = ClassifyDay(firstDay + i, history, stats, settings);
}
