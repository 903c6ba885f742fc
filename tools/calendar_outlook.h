// What the month view marks over the coming months: the predicted starts
// and the fertile days, taken day by day from the model's own ClassifyDay,
// so a calendar file shows exactly what the month view shows.
//
// Each mark also carries its place, the key a calendar file names it by so
// that a re-import replaces it: a predicted start is the 1st, 2nd, ... after
// the last recorded start (the model puts them every average cycle after
// it), and a fertile window belongs to one cycle: a recorded one (named by
// its start) or the one that begins at the last recorded start (place 0) or
// at the predicted start of place k.
#pragma once

#include <vector>

#include "model/day_classification.h"

struct PlacedStart {
  int day = 0;
  int place = 0;   // 1 for the first predicted start after the last recorded one
};

struct FertileSpan {
  int first = 0;
  int last = 0;          // inclusive
  int cycleStart = 0;    // the (recorded or predicted) start of its cycle
  int place = -1;        // -1 in a recorded cycle; else as PlacedStart, 0 for the last recorded start's
};

struct CalendarOutlook {
  int firstDay = 0;        // the first day of today's month
  int endDay = 0;          // the first day after the last month, never past 2031-12-31 + 1
                           // (the places may run on past it)
  int requestedEndDay = 0; // the first day after the last month asked for (may lie past 2031)
  std::vector<PlacedStart> predictedStarts;
  std::vector<FertileSpan> fertileDays;   // runs of consecutive fertile days of one cycle
};

// The marks of today's month and the months - 1 after it (never past
// 2031-12-31), and past them up to the predicted start of place
// ceil(months x 31 / shortest cycle) + 1, so that an export made after the
// next start is recorded still names every place the one before named.
CalendarOutlook BuildOutlook(const CycleHistory& history, const CycleStats& stats, OptionsWord options, int today,
                             int months);
