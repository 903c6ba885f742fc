// The item's content: the settings word and the history, reread only when the
// refresh query asks for it, and the strip of coming days, recomputed at
// every paint from what is in memory.
#include "model/history_file.h"
#include "model/weekday.h"
#include "today/plugin_state.h"

void ReloadSettings() { g_plugin.options = ReadSettings(g_plugin.uiCodePage); }

bool ReloadHistory() {
  // Without a path the history is emptied all the same; the statistics keep
  // their earlier values and are not used while it is empty.
  const bool havePath = MakeInstallPath(g_plugin.path, DataFileName);
  return ReloadHistoryFile(havePath ? g_plugin.path : nullptr, g_plugin.history, g_plugin.stats);
}

void ComputeStrip(DayNumber firstDay) {
  BuildDayStrip(g_plugin.strip, firstDay, g_plugin.history, g_plugin.stats, g_plugin.options);
}

int FirstColumnWeekday() {
  const PackedDate today = g_plugin.today;
  return WeekdayOf(PackedMonth(today), PackedDay(today), PackedYear(today));
}
