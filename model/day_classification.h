// Day classification: what the calendar shows for each day, from the
// history, its statistics and the settings word.
//
// Cycle day 1 is the period start itself. A recorded cycle runs from one
// recorded start to the day before the next; after the last recorded start
// L the predicted starts are L + A, L + 2A, ... with A the average cycle.
// Fertile days follow the calendar rule (cycle day shortest - ShortestOffset
// to cycle day longest - LongestOffset) or, with the fixed-days rule, cycle days
// 8 to 19.
#pragma once

#include <cstdint>

#include "model/calendar_dates.h"
#include "model/cycle_history.h"
#include "platform/afx/growable_array.h"
#include "model/options_word.h"

// Marks of one day. A day carries at most one of DAY_FERTILE,
// DAY_PERIOD_START, DAY_PREDICTED_START and DAY_PREDICTED_FERTILE (they come
// from one placement in the history); DAY_TODAY and DAY_OTHER_MONTH are
// independent of them and of each other.
using DayFlags = std::uint16_t;
constexpr DayFlags DAY_FERTILE = 0x01;             // fertile day of a recorded cycle
constexpr DayFlags DAY_PERIOD_START = 0x02;        // recorded period start
constexpr DayFlags DAY_PREDICTED_START = 0x04;     // predicted period start
constexpr DayFlags DAY_TODAY = 0x08;
constexpr DayFlags DAY_OTHER_MONTH = 0x10;         // not in the displayed month
constexpr DayFlags DAY_PREDICTED_FERTILE = 0x20;   // fertile day of the current or a predicted cycle

// Six weeks of seven days; cell i describes the day firstDay + i.
constexpr int MonthGridCells = 42;
using MonthGrid = GrowableArray<DayFlags>;

// The Today item's strip of coming days.
constexpr int DayStripLength = 20;

// The first and last fertile day of the cycle that starts on start. Called
// with start 0 they give the offsets of the fertile days inside any cycle.
int FirstFertileDay(int start, Settings settings, const CycleStats& stats);
int LastFertileDay(int start, Settings settings, const CycleStats& stats);
// FirstFertileDay(start) <= day <= LastFertileDay(start), as signed integers.
bool IsInFertileWindow(int day, int start, Settings settings, const CycleStats& stats);

// The history marks of day: one of DAY_FERTILE, DAY_PERIOD_START,
// DAY_PREDICTED_START, DAY_PREDICTED_FERTILE, or 0. The same rule serves the
// month grid and the Today strip; it has no upper limit of its own, so the
// strip of a today late in December 2031 marks its days of January 2032 as
// well. A negative day (before 1904) has no marks.
DayFlags ClassifyDay(int day, const CycleHistory& history, const CycleStats& stats, Settings settings);

// Everything the month grid is built from. The program keeps these as its
// shared state and hands them over on every paint; today is read by the
// caller (outside the paint) so that painting never shows a message.
struct CycleState {
  const CycleHistory& history;
  const CycleStats& stats;
  Settings settings;
  DayNumber displayMonth = 0;   // the first day of the shown month
  DayNumber today = 0;
};

// Fills grid with MonthGridCells cells for the days firstDay, firstDay + 1,
// ... (firstDay may lie before day 0 for January 1904). A cell whose month
// differs from the shown month (only the month fields are compared, not the
// years) gets DAY_OTHER_MONTH, and so does every day outside the day-number
// range; today gets DAY_TODAY; history marks follow ClassifyDay, except for
// the days outside the day-number range, which the grid leaves unmarked.
// Shows no message. False only when the grid cannot be sized.
bool BuildMonthGrid(MonthGrid& grid, int firstDay, const CycleState& state);

// The Today item's strip: the history marks of the DayStripLength days from
// firstDay (DAY_TODAY and DAY_OTHER_MONTH are never set there).
void BuildDayStrip(DayFlags (&strip)[DayStripLength], int firstDay, const CycleHistory& history,
                   const CycleStats& stats, Settings settings);
