/*
 * Looks over a finished merge in two passes. The first warns of starts whose run is too long and
 * notes the line of each start that was added. The second compares neighbouring days of the merged
 * history and needs those notes, both to pick the pairs and to say where a date came from.
 */
#include "tools/import_warnings.h"

#include <algorithm>
#include <map>

#include "tools/iso_date.h"

std::vector<std::string> PlausibilityWarnings(const MergeResult& merged) {
  std::vector<std::string> warnings;
  std::map<int, int> addedLines;  // added start -> its line
  for (const MergedStart& s : merged.starts) {
    // Both end days count, so a run from day 100 to day 113 is 14 days and passes; day 114 would
    // bring a warning.
    const int days = s.run.last - s.run.first + 1;
    if (days > kLongestPlausiblePeriod) {
      warnings.push_back("bleeding from " + FormatIsoDate(s.run.first) + " to " + FormatIsoDate(s.run.last) +
                         " (line " + std::to_string(s.run.line) + ") lasts " + std::to_string(days) +
                         " days, longer than " + std::to_string(kLongestPlausiblePeriod) +
                         ": are days of another kind marked as bleeding?");
    }
    if (s.outcome == MergeOutcome::Added) addedLines[s.run.first] = s.run.line;
  }
  auto where = [&](int day) {
    const auto found = addedLines.find(day);
    return FormatIsoDate(day) +
           (found == addedLines.end() ? " (recorded)" : " (line " + std::to_string(found->second) + ")");
  };
  for (std::size_t k = 1; k < merged.history.size(); ++k) {
    const int before = merged.history[k - 1], after = merged.history[k];
    // Two starts that were recorded before are no doing of this import, so their distance is not
    // questioned.
    if (!addedLines.count(before) && !addedLines.count(after)) continue;
    if (after - before < kShortestPlausibleCycle) {
      warnings.push_back("the starts " + where(before) + " and " + where(after) + " are only " +
                         std::to_string(after - before) + " days apart, fewer than " +
                         std::to_string(kShortestPlausibleCycle) + ": is spotting or one period split in two?");
    }
  }
  return warnings;
}
