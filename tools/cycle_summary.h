// The recorded starts as the tool shows them: each with the length of the
// cycle it begins and whether the calendar counts it, and the statistics
// the calendar computes from them.
#pragma once

#include <vector>

#include "model/cycle_history.h"

struct CycleRow {
  int start = 0;
  int length = 0;        // days to the next start; 0 for the last start
  bool counted = false;  // the calendar's statistics use this length
};

std::vector<CycleRow> CycleRows(const std::vector<int>& history);

// Between the tool's plain vectors and the model's history (ascending, no
// repeats; the values are accepted entries).
CycleHistory ToCycleHistory(const std::vector<int>& history);
std::vector<int> FromCycleHistory(const CycleHistory& history);
CycleStats StatsOf(const std::vector<int>& history);
