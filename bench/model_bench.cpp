// The month grid is rebuilt on every paint of the month view on a slow
// handheld, so its cost is watched here: one grid over a long history, with
// the calendar rule and with the fixed-days rule.
#include <benchmark/benchmark.h>

#include "model/day_classification.h"

namespace {

// Twenty years of starts every 27 to 31 days from 2005.
CycleHistory LongHistory() {
  CycleHistory history;
  history.SetSize(0, HistoryGrowBy);
  for (int day = 36891, k = 0; day < 36891 + 20 * 365; day += 27 + (k++ % 5)) {
    history.Add(static_cast<DayNumber>(day));
  }
  return history;
}

void BuildOneMonthGrid(benchmark::State& state) {
  const CycleHistory history = LongHistory();
  const CycleStats stats = ComputeCycleStats(history);
  const OptionsWord options = state.range(0) ? (DefaultOptions | OPT_FIXED_DAYS) : DefaultOptions;
  // A month inside the history and one in its predicted future, alternately.
  const int months[2] = {40000, 44000};
  MonthGrid grid;
  int which = 0;
  for (auto _ : state) {
    const int first = months[which ^= 1];
    const CycleState cycle{history, stats, options, static_cast<DayNumber>(first), static_cast<DayNumber>(first + 3)};
    BuildMonthGrid(grid, first - 3, cycle);
    benchmark::DoNotOptimize(grid.GetData());
  }
}
BENCHMARK(BuildOneMonthGrid)->Arg(0)->Arg(1);

}  // namespace
