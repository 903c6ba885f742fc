// What an import would record that is unlikely to be true, shown in its
// report (and in a dry run) so the user can look at the file again: a
// bleeding run longer than two weeks is most often days of another kind
// marked as bleeding, and starts closer than 18 days a period split in two
// or spotting taken for a period.
#pragma once

#include <string>
#include <vector>

#include "tools/period_merge.h"

inline constexpr int kLongestPlausiblePeriod = 14;
inline constexpr int kShortestPlausibleCycle = 18;

// One sentence per doubt, in date order; the pairs of starts looked at are
// those of the merged history of which at least one start is added.
std::vector<std::string> PlausibilityWarnings(const MergeResult& merged);
