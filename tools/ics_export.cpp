#include <libical/ical.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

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

// Seconds since 2020-01-01 00:00 UTC: the SEQUENCE of every event of an
// export, so a later export always revises an earlier one in a calendar that
// compares sequence numbers before taking an update.
constexpr std::time_t kSequenceEpoch = 1577836800;

// A place after the last recorded start as the UIDs name it: 0 "last" (the
// cycle it begins), 1 "next", 2 "next+1", ...
std::string PlaceName(int place) {
  if (place <= 0) return "last";
  if (place == 1) return "next";
  return "next+" + std::to_string(place - 1);
}

struct EventStamp {
  icaltimetype stamp;
  int sequence = 0;
  IcsLanguage language = IcsLanguage::English;
};

// An all-day event over first..last (DTEND is the day after), marked with
// its kind in the summary, CATEGORIES and X-PELDA-KIND; shown as free time,
// so it never blocks a desktop calendar. The UID is "KIND-KEY@pelda-dates".
bool AddEvent(icalcomponent* calendar, int first, int last, IcsKind kind, const std::string& key,
              const EventStamp& stamp) {
  icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
  if (event == nullptr) return false;
  const std::string uid = std::string(IcsKindName(kind)) + "-" + key + "@pelda-dates";
  const char* title = IcsKindTitle(kind, stamp.language);
  icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
  icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp.stamp));
  icalcomponent_add_property(event, icalproperty_new_sequence(stamp.sequence));
  icalcomponent_add_property(event, icalproperty_new_dtstart(DateValue(first)));
  icalcomponent_add_property(event, icalproperty_new_dtend(DateValue(last + 1)));
  icalcomponent_add_property(event, icalproperty_new_summary(title));
  icalcomponent_add_property(event, icalproperty_new_categories(title));
  icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
  icalproperty* mark = icalproperty_new_x(IcsKindName(kind));
  icalproperty_set_x_name(mark, kIcsKindProperty);
  icalcomponent_add_property(event, mark);
  icalcomponent_add_component(calendar, event);
  return true;
}

}  // namespace

bool ExportIcs(const std::vector<int>& history, const CalendarOutlook& outlook, IcsLanguage language, std::time_t now,
               std::string& out) {
  out.clear();
  icalerror_set_errors_are_fatal(0);
  ComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  if (!calendar) return false;
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Pelda//pelda-dates//EN"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
  EventStamp stamp;
  stamp.stamp = icaltime_from_timet_with_zone(now, 0, icaltimezone_get_utc_timezone());
  stamp.sequence = static_cast<int>(std::clamp<std::time_t>(now - kSequenceEpoch, 0, INT32_MAX));
  stamp.language = language;

  // Recorded starts are keyed by their date, which never moves; predictions
  // and fertile windows by their place after the last recorded start, so
  // when the history changes a calendar replaces them where they are
  // instead of keeping the old ones beside the new.
  bool ok = true;
  for (int day : history) ok = ok && AddEvent(calendar.get(), day, day, IcsKind::Recorded, FormatIsoDate(day), stamp);
  for (const PlacedStart& start : outlook.predictedStarts) {
    ok = ok && AddEvent(calendar.get(), start.day, start.day, IcsKind::Predicted, PlaceName(start.place), stamp);
  }
  for (const FertileSpan& span : outlook.fertileDays) {
    const std::string key = span.place < 0 ? FormatIsoDate(span.cycleStart) : PlaceName(span.place);
    ok = ok && AddEvent(calendar.get(), span.first, span.last, IcsKind::Fertile, key, stamp);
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
