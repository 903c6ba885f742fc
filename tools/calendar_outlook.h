// What the month view marks over the coming months: the predicted starts
// and the fertile days, taken day by day from the model's own ClassifyDay,
// so a calendar file shows exactly what the month view shows.
#pragma once

#include <vector>

#include "model/day_classification.h"

struct DaySpan {
  int first = 0;
  int last = 0;   // inclusive
};

struct CalendarOutlook {
  int firstDay = 0;   // the first day of today's month
  int endDay = 0;     // the first day after the last month (never past 2031-12-31 + 1)
  std::vector<int> predictedStarts;
  std::vector<DaySpan> fertileDays;   // runs of consecutive fertile days
};

// months counts today's month as the first.
CalendarOutlook BuildOutlook(const CycleHistory& history, const CycleStats& stats, OptionsWord options, int today,
                             int months);
