// The command line's add and remove: the same refusals as the calendar's
// Edit dates (a day after today, a day already recorded, a day outside what
// the data file accepts), decided for every argument before anything
// changes, so one refused argument leaves the history as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct DateRefusal {
  std::string argument;   // as given (made printable)
  std::string reason;     // "is in the future (today is 2024-03-01)"
};

// The days to add, in the order given; false when any argument is refused
// (refusals then lists every refused one and days must not be used).
bool PlanAdditions(const std::vector<int>& recorded, const std::vector<std::string>& arguments, int today,
                   std::vector<int>& days, std::vector<DateRefusal>& refusals);

// The days to remove; false when any argument is not a recorded date.
bool PlanRemovals(const std::vector<int>& recorded, const std::vector<std::string>& arguments,
                  std::vector<int>& days, std::vector<DateRefusal>& refusals);

// The refusal text of a day outside the accepted range, for import as well.
std::string OutsideRangeReason();

// Outside text (arguments, file cells) cut to a readable length with control
// characters and non-ASCII bytes shown as '?', so a message never carries
// terminal escapes from a file.
std::string Printable(std::string_view text, std::size_t longest = 40);
