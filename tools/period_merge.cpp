/*
 * Groups imported days into runs and decides whether each run's first day joins the history.
 * GroupIntoPeriods yields ascending runs; MergePeriods tests each against the recorded starts,
 * then today, then the accepted range. Both share one step limit.
 */
#include "tools/period_merge.h"

#include <algorithm>

#include "model/cycle_history.h"
#include "tools/date_edits.h"
#include "tools/iso_date.h"

namespace {

// Days d1 < d2 are one period when at most one day lies between them.
constexpr int kLongestStepInPeriod = 2;

}  // namespace

std::vector<PeriodRun> GroupIntoPeriods(std::vector<DatedLine> days, bool eachIsStart) {
  // Stable, so a repeated day keeps the line listed first.
  std::stable_sort(days.begin(), days.end(), [](const DatedLine& a, const DatedLine& b) { return a.day < b.day; });
  std::vector<PeriodRun> runs;
  for (const DatedLine& d : days) {
    // A length counts the day itself: day 5 with length 3 ends on 7, and 0 or less counts as 1.
    const int last = d.day + std::max(d.length, 1) - 1;
    if (!runs.empty()) {
      PeriodRun& current = runs.back();
      const bool same = eachIsStart ? d.day == current.first : d.day - current.last <= kLongestStepInPeriod;
      if (same) {
        // A later entry may end sooner: day 3 inside a run 1 to 7 must leave last at 7.
        current.last = std::max(current.last, last);
        continue;
      }
    }
    runs.push_back({d.day, last, d.line});
  }
  return runs;
}

int MergeResult::Count(MergeOutcome outcome) const {
  return static_cast<int>(std::count_if(starts.begin(), starts.end(),
                                        [outcome](const MergedStart& s) { return s.outcome == outcome; }));
}

MergeResult MergePeriods(const std::vector<int>& recorded, const std::vector<PeriodRun>& runs, int today) {
  MergeResult result;
  result.history = recorded;
  for (const PeriodRun& run : runs) {
    MergedStart start;
    start.run = run;
    // The search is in recorded, not result.history, so runs added by this call never match one
    // another. For a run 5 to 8, a start from 3 to 10 matches, even when the run lies in the
    // future.
    const auto near = std::lower_bound(recorded.begin(), recorded.end(), run.first - kLongestStepInPeriod);
    if (near != recorded.end() && *near <= run.last + kLongestStepInPeriod) {
      start.outcome = MergeOutcome::AlreadyPresent;
      start.presentAs = *near;
    } else if (run.first > today) {
      start.outcome = MergeOutcome::Refused;
      start.reason = "is in the future (today is " + FormatIsoDate(today) + ")";
    } else if (!IsAcceptedEntry(run.first)) {
      start.outcome = MergeOutcome::Refused;
      start.reason = OutsideRangeReason();
    } else {
      result.history.push_back(run.first);
    }
    result.starts.push_back(start);
  }
  std::sort(result.history.begin(), result.history.end());
  result.history.erase(std::unique(result.history.begin(), result.history.end()), result.history.end());
  return result;
}
