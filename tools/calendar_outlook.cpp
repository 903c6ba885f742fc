#include "tools/calendar_outlook.h"

#include <algorithm>

#include "model/calendar_dates.h"

namespace {

// The start of the cycle that holds day (a marked day lies in one), and its
// place after the last recorded start, as ClassifyDay places its marks.
void CycleOf(int day, const CycleHistory& history, int average, int& cycleStart, int& place) {
  const int last = history[history.GetUpperBound()];
  if (day < last) {
    cycleStart = history[0];
    for (int k = 0; k < history.GetSize() && history[k] <= day; ++k) cycleStart = history[k];
    place = -1;
    return;
  }
  place = average > 0 ? (day - last) / average : 0;
  cycleStart = last + place * average;
}

// Adds the marks of the days from..to-1 to outlook.
void Scan(const CycleHistory& history, const CycleStats& stats, OptionsWord options, int from, int to,
          CalendarOutlook& outlook) {
  for (int day = std::max(from, 0); day < to; ++day) {
    const DayFlags flags = ClassifyDay(day, history, stats, options);
    if ((flags & (DAY_PREDICTED_START | DAY_FERTILE | DAY_PREDICTED_FERTILE)) == 0) continue;
    int cycleStart = 0, place = -1;
    CycleOf(day, history, stats.average, cycleStart, place);
    if (flags & DAY_PREDICTED_START) outlook.predictedStarts.push_back({day, place});
    if (flags & (DAY_FERTILE | DAY_PREDICTED_FERTILE)) {
      FertileSpan* open = outlook.fertileDays.empty() ? nullptr : &outlook.fertileDays.back();
      if (open != nullptr && open->last == day - 1 && open->cycleStart == cycleStart) {
        open->last = day;
      } else {
        outlook.fertileDays.push_back({day, day, cycleStart, place});
      }
    }
  }
}

}  // namespace

CalendarOutlook BuildOutlook(const CycleHistory& history, const CycleStats& stats, OptionsWord options, int today,
                             int months) {
  CalendarOutlook outlook;
  const CivilDate now = CivilDateOfDay(today);
  const int endMonthIndex = now.month - 1 + months;   // months after January of today's year
  outlook.firstDay = DayNumberOfCivil(now.year, now.month, 1);
  outlook.requestedEndDay = DayNumberOfCivil(now.year + endMonthIndex / 12, endMonthIndex % 12 + 1, 1);
  outlook.endDay = std::min(outlook.requestedEndDay, LastDayNumber + 1);
  if (history.GetSize() == 0) return outlook;
  int scanEnd = outlook.endDay;
  if (stats.average > 0 && stats.shortest > 0) {
    // Recording the next start moves every place one cycle on, so the same
    // months would hold one place fewer and the last event of the previous
    // export would stay behind in a calendar. The count of places depends
    // only on the months and the shortest cycle (which never grows when a
    // start is added), so each export names every place the one before did.
    const int places = (months * 31 + stats.shortest - 1) / stats.shortest + 1;
    const int last = history[history.GetUpperBound()];
    scanEnd = std::max(scanEnd, std::min(last + places * stats.average, static_cast<int>(LastDayNumber)) + 1);
  }
  Scan(history, stats, options, outlook.firstDay, scanEnd, outlook);
  return outlook;
}
