// Imported days become period starts and are merged into the recorded ones.
//
// A tracker's export lists bleeding days (or only starts). Days with no gap
// longer than one day between them (5, 6 and 8 January) are one period, its
// first day the start. A recorded start that falls within a period, or
// touches it with at most one day between, is that period: it is reported
// as already present rather than recorded a second time a day apart.
#pragma once

#include <string>
#include <vector>

// A day read from an input file, with the line it came from.
struct DatedLine {
  int day = 0;
  int line = 0;
  int length = 1;   // days from day on: more than one for a period read with its end
};

struct PeriodRun {
  int first = 0;
  int last = 0;
  int line = 0;   // the line of its first day
};

// Runs of the given days (any order, repeats allowed), ascending. With
// eachIsStart every distinct day is its own period (files that list starts).
std::vector<PeriodRun> GroupIntoPeriods(std::vector<DatedLine> days, bool eachIsStart);

enum class MergeOutcome { Added, AlreadyPresent, Refused };

struct MergedStart {
  PeriodRun run;
  MergeOutcome outcome = MergeOutcome::Added;
  int presentAs = 0;    // AlreadyPresent: the recorded start
  std::string reason;   // Refused: why
};

struct MergeResult {
  std::vector<MergedStart> starts;   // one per run, in run order
  std::vector<int> history;          // recorded plus the added, ascending
  int Count(MergeOutcome outcome) const;
};

// recorded is ascending; today bounds the starts as Edit dates does.
MergeResult MergePeriods(const std::vector<int>& recorded, const std::vector<PeriodRun>& runs, int today);
