#include "tools/calendar_outlook.h"

#include <algorithm>

#include "model/calendar_dates.h"

CalendarOutlook BuildOutlook(const CycleHistory& history, const CycleStats& stats, OptionsWord options, int today,
                             int months) {
  CalendarOutlook outlook;
  const CivilDate now = CivilDateOfDay(today);
  const int endMonthIndex = now.month - 1 + months;   // months after January of today's year
  outlook.firstDay = DayNumberOfCivil(now.year, now.month, 1);
  outlook.endDay = std::min(DayNumberOfCivil(now.year + endMonthIndex / 12, endMonthIndex % 12 + 1, 1),
                            LastDayNumber + 1);
  for (int day = std::max(outlook.firstDay, 0); day < outlook.endDay; ++day) {
    const DayFlags flags = ClassifyDay(day, history, stats, options);
    if (flags & DAY_PREDICTED_START) outlook.predictedStarts.push_back(day);
    if (flags & (DAY_FERTILE | DAY_PREDICTED_FERTILE)) {
      if (!outlook.fertileDays.empty() && outlook.fertileDays.back().last == day - 1) {
        outlook.fertileDays.back().last = day;
      } else {
        outlook.fertileDays.push_back({day, day});
      }
    }
  }
  return outlook;
}
