/*
 * Turns the date arguments of an add or a remove into day numbers, or into a list of refusals with
 * reasons. Both planners pass their own rule to one shared loop, which judges an argument against
 * the recorded days and the days already taken from the same command. Nothing here changes the
 * history; the caller applies the days only when the planner returns true.
 */
#include "tools/date_edits.h"

#include <algorithm>

#include "model/cycle_history.h"
#include "model/new_start.h"
#include "tools/iso_date.h"

std::string OutsideRangeReason() {
  return "is outside " + FormatIsoDate(FirstAcceptedEntry) + ".." + FormatIsoDate(LastAcceptedEntry);
}

std::string Printable(std::string_view text, std::size_t longest) {
  std::string out;
  for (char c : text.substr(0, longest)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u >= 0x7F) ? '?' : c;
  }
  if (text.size() > longest) out += "...";
  return out;
}

namespace {

// Reads every argument as a date and asks reasonFor (with the day and the
// days taken so far) why it is refused; an empty reason takes the day.
template <typename ReasonFor>
bool PlanDays(const std::vector<std::string>& arguments, std::vector<int>& days, std::vector<DateRefusal>& refusals,
              ReasonFor reasonFor) {
  days.clear();
  refusals.clear();
  // The loop goes on after a refusal, so one run reports every bad argument.
  for (const std::string& argument : arguments) {
    const std::optional<int> day = ParseIsoDate(argument);
    const std::string reason = day ? reasonFor(*day, days) : IsoDateProblem(argument);
    if (reason.empty()) {
      // Only accepted days enter the list, so a refused day given again gets its own refusal
      // again, not "is given twice".
      days.push_back(*day);
    } else {
      refusals.push_back({Printable(argument), reason});
    }
  }
  return refusals.empty();
}

// The binary search needs the recorded days in ascending order.
bool Contains(const std::vector<int>& sorted, int day) { return std::binary_search(sorted.begin(), sorted.end(), day); }

// Searched linearly because the taken days stand in argument order, unsorted.
bool GivenTwice(const std::vector<int>& taken, int day) { return std::find(taken.begin(), taken.end(), day) != taken.end(); }

}  // namespace

bool PlanAdditions(const std::vector<int>& recorded, const std::vector<std::string>& arguments, int today,
                   std::vector<int>& days, std::vector<DateRefusal>& refusals) {
  return PlanDays(arguments, days, refusals, [&](int day, const std::vector<int>& taken) -> std::string {
    // The calendar's own rule, with a repeated argument refused before the range.
    switch (RefusalOfNewStart(day, today, Contains(recorded, day))) {
      case NewStartRefusal::AfterToday: return "is in the future (today is " + FormatIsoDate(today) + ")";
      case NewStartRefusal::AlreadyListed: return "is already recorded";
      case NewStartRefusal::OutsideRange: return GivenTwice(taken, day) ? "is given twice" : OutsideRangeReason();
      case NewStartRefusal::None: break;
    }
    return GivenTwice(taken, day) ? "is given twice" : "";
  });
}

bool PlanRemovals(const std::vector<int>& recorded, const std::vector<std::string>& arguments,
                  std::vector<int>& days, std::vector<DateRefusal>& refusals) {
  return PlanDays(arguments, days, refusals, [&](int day, const std::vector<int>& taken) -> std::string {
    if (!Contains(recorded, day)) return "is not recorded";
    return GivenTwice(taken, day) ? "is given twice" : "";
  });
}
