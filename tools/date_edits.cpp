/*
 * Decides, before anything is changed, which command-line dates can be added to or removed from a
 * list of day numbers. Each planner parses every argument, collects the accepted days in the order
 * given and pairs each refused argument with a reason. The result is true only when nothing was
 * refused.
 */
#include "tools/date_edits.h"

#include <algorithm>

#include "model/cycle_history.h"
#include "tools/iso_date.h"

namespace {

// Binary search needs the recorded days in ascending order; an unsorted list could miss a day that
// is there.
bool Contains(const std::vector<int>& sorted, int day) { return std::binary_search(sorted.begin(), sorted.end(), day); }

}  // namespace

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

bool PlanAdditions(const std::vector<int>& recorded, const std::vector<std::string>& arguments, int today,
                   std::vector<int>& days, std::vector<DateRefusal>& refusals) {
  days.clear();
  refusals.clear();
  for (const std::string& argument : arguments) {
    const std::optional<int> day = ParseIsoDate(argument);
    std::string reason;
    // Edit dates asks in this order: after today, already listed, in range.
    if (!day) {
      reason = IsoDateProblem(argument);
    } else if (*day > today) {
      reason = "is in the future (today is " + FormatIsoDate(today) + ")";
    } else if (Contains(recorded, *day)) {
      reason = "is already recorded";
    } else if (std::find(days.begin(), days.end(), *day) != days.end()) {
      // The accepted days keep argument order, so they need a linear search.
      reason = "is given twice";
    } else if (!IsAcceptedEntry(*day)) {
      reason = OutsideRangeReason();
    }
    // An empty reason means accepted, so each refusing branch has to set a text.
    if (reason.empty()) {
      days.push_back(*day);
    } else {
      refusals.push_back({Printable(argument), reason});
    }
  }
  return refusals.empty();
}

bool PlanRemovals(const std::vector<int>& recorded, const std::vector<std::string>& arguments,
                  std::vector<int>& days, std::vector<DateRefusal>& refusals) {
  days.clear();
  refusals.clear();
  for (const std::string& argument : arguments) {
    const std::optional<int> day = ParseIsoDate(argument);
    std::string reason;
    if (!day) {
      reason = IsoDateProblem(argument);
    } else if (!Contains(recorded, *day)) {
      // No check against today or the range is needed, since a listed day can be removed whatever
      // its date.
      reason = "is not recorded";
    } else if (std::find(days.begin(), days.end(), *day) != days.end()) {
      reason = "is given twice";
    }
    if (reason.empty()) {
      days.push_back(*day);
    } else {
      refusals.push_back({Printable(argument), reason});
    }
  }
  return refusals.empty();
}
