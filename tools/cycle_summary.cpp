/*
 * Derives cycle lengths from the ascending start days, and converts them to and from the model's
 * history so that the statistics come from the model's own computation.
 */
#include "tools/cycle_summary.h"

std::vector<CycleRow> CycleRows(const std::vector<int>& history) {
  std::vector<CycleRow> rows;
  for (std::size_t k = 0; k < history.size(); ++k) {
    CycleRow row{history[k]};
    if (k + 1 < history.size()) {
      // Starts 100 and 128 give the first row length 28; the last row keeps length 0 and is not
      // counted.
      row.length = history[k + 1] - history[k];
      row.counted = row.length >= ShortestCountedGap && row.length <= LongestCountedGap;
    }
    rows.push_back(row);
  }
  return rows;
}

CycleHistory ToCycleHistory(const std::vector<int>& history) {
  CycleHistory out;
  out.SetSize(static_cast<int>(history.size()), HistoryGrowBy);
  for (std::size_t k = 0; k < history.size(); ++k) out[static_cast<int>(k)] = static_cast<DayNumber>(history[k]);
  return out;
}

std::vector<int> FromCycleHistory(const CycleHistory& history) {
  std::vector<int> out;
  for (int k = 0; k < history.GetSize(); ++k) out.push_back(history[k]);
  return out;
}

CycleStats StatsOf(const std::vector<int>& history) { return ComputeCycleStats(ToCycleHistory(history)); }
