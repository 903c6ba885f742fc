#include <libical/ical.h>

#include <memory>

#include "model/calendar_dates.h"
#include "tools/exporters.h"
#include "tools/ics_kinds.h"
#include "tools/iso_date.h"

namespace {

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

icaltimetype DateValue(int day) {
  const CivilDate date = CivilDateOfDay(day);
  icaltimetype t = icaltime_null_date();
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  t.is_date = 1;
  return t;
}

// An all-day event over first..last (DTEND is the day after), marked with
// its kind; shown as free time, so it never blocks a desktop calendar.
bool AddEvent(icalcomponent* calendar, int first, int last, const char* kind, const char* summary,
              const icaltimetype& stamp) {
  icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
  if (event == nullptr) return false;
  const std::string uid = std::string(kind) + "-" + FormatIsoDate(first) + "@pelda-dates";
  icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
  icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
  icalcomponent_add_property(event, icalproperty_new_dtstart(DateValue(first)));
  icalcomponent_add_property(event, icalproperty_new_dtend(DateValue(last + 1)));
  icalcomponent_add_property(event, icalproperty_new_summary(summary));
  icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
  icalproperty* mark = icalproperty_new_x(kind);
  icalproperty_set_x_name(mark, kIcsKindProperty);
  icalcomponent_add_property(event, mark);
  icalcomponent_add_component(calendar, event);
  return true;
}

}  // namespace

bool ExportIcs(const std::vector<int>& history, const CalendarOutlook& outlook, std::time_t now, std::string& out) {
  out.clear();
  icalerror_set_errors_are_fatal(0);
  ComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  if (!calendar) return false;
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Pelda//pelda-dates//EN"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
  const icaltimetype stamp = icaltime_from_timet_with_zone(now, 0, icaltimezone_get_utc_timezone());

  bool ok = true;
  for (int day : history) ok = ok && AddEvent(calendar.get(), day, day, kIcsKindRecorded, "Period start", stamp);
  for (int day : outlook.predictedStarts) {
    ok = ok && AddEvent(calendar.get(), day, day, kIcsKindPredicted, "Predicted period start", stamp);
  }
  for (const DaySpan& span : outlook.fertileDays) {
    ok = ok && AddEvent(calendar.get(), span.first, span.last, kIcsKindFertile, "Fertile days", stamp);
  }
  if (ok) {
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    ok = text != nullptr;
    if (ok) out = text;
    icalmemory_free_buffer(text);
  }
  calendar.reset();
  icalmemory_free_ring();
  return ok;
}
