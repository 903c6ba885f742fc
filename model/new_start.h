// Whether a day may be added to the history as a new period start: the one
// rule the calendar's Edit dates and the data tool's add both follow.
#pragma once

#include "model/cycle_history.h"

enum class NewStartRefusal {
  None,            // the day may be added
  AfterToday,      // a start cannot lie in the future
  AlreadyListed,   // the day is recorded already
  OutsideRange,    // the data file would not accept the day when read again
};

// The checks in the order the user meets them: after today, already listed,
// outside the accepted range. The caller says whether the day is listed (its
// own list may be a copy being edited).
constexpr NewStartRefusal RefusalOfNewStart(int day, int today, bool alreadyListed) {
  if (day > today) return NewStartRefusal::AfterToday;
  if (alreadyListed) return NewStartRefusal::AlreadyListed;
  if (!IsAcceptedEntry(day)) return NewStartRefusal::OutsideRange;
  return NewStartRefusal::None;
}
