/*
 * Cuts a calendar text into one VCALENDAR per event with libical, and recognises such an event
 * when its text comes back. CutIntoResources clones each event beside the calendar's properties,
 * adds a reminder to predicted starts, serialises the result and fingerprints the event without
 * its stamps. IsOwnEvent reads a resource through the same Parse and KindOf, so both sides look
 * for the same mark. ComponentPtr holds the root components; whatever is added to a parent belongs
 * to that parent and is freed with it.
 */
#include "tools/calendar_resources.h"

#include <libical/ical.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/ics_kinds.h"

namespace {

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

std::string TextOf(icalcomponent* component) {
  // The _r call hands over a buffer the caller must free, hence the copy before the release.
  char* text = icalcomponent_as_ical_string_r(component);
  std::string out = text != nullptr ? text : "";
  icalmemory_free_buffer(text);
  return out;
}

// The value of the first X- property named kIcsKindProperty, or null without one. The pointer
// belongs to the event, so copy it if it must outlive the event.
const char* KindOf(icalcomponent* event) {
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
    const char* name = icalproperty_get_x_name(p);
    if (name != nullptr && std::strcmp(name, kIcsKindProperty) == 0) return icalproperty_get_x(p);
  }
  return nullptr;
}

// A display alarm at 09:00, days before the all-day event's first day.
icalcomponent* Reminder(int days) {
  icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
  icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
  // Days 0 gives 9, a trigger 9 hours after midnight; days 1 gives -15, so 15 hours before; days 2
  // gives -39, so 1 day and 15 hours before. The sign goes in is_neg because the fields are
  // unsigned.
  const int hours = 9 - 24 * days;   // from the first day's midnight
  icaldurationtype offset = icaldurationtype_null_duration();
  offset.is_neg = hours < 0 ? 1 : 0;
  offset.days = static_cast<unsigned int>((hours < 0 ? -hours : hours) / 24);
  offset.hours = static_cast<unsigned int>((hours < 0 ? -hours : hours) % 24);
  icaltriggertype trigger{};
  // A null time makes libical write the trigger as the relative duration.
  trigger.time = icaltime_null_time();
  trigger.duration = offset;
  icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
  const std::string text = days == 0   ? std::string("Period expected today")
                           : days == 1 ? std::string("Period expected tomorrow")
                                       : "Period expected in " + std::to_string(days) + " days";
  icalcomponent_add_property(alarm, icalproperty_new_description(text.c_str()));
  return alarm;
}

ComponentPtr Parse(const std::string& text) {
  // Malformed text must end in a failed parse, not in libical aborting the process.
  icalerror_set_errors_are_fatal(0);
  return ComponentPtr(icalparser_parse_string(text.c_str()));
}

}  // namespace

bool CutIntoResources(const std::string& calendarText, int remindDays, std::vector<CalendarResource>& resources,
                      std::string& error) {
  resources.clear();
  ComponentPtr calendar = Parse(calendarText);
  if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT) {
    error = "the calendar made for the server does not parse";
    return false;
  }
  bool ok = true;
  for (icalcomponent* event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
       event != nullptr && ok; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
    CalendarResource resource;
    const char* uid = icalcomponent_get_uid(event);
    const char* kind = KindOf(event);
    if (uid == nullptr || uid[0] == 0) {
      error = "an event made for the server has no UID";
      // Events cut before this one stay in resources, so the list is complete only when true is
      // returned.
      ok = false;
      break;
    }
    resource.uid = uid;
    resource.kind = kind != nullptr ? kind : "";

    ComponentPtr single(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    // The calendar's own properties (VERSION, PRODID, CALSCALE) go with each.
    for (icalproperty* p = icalcomponent_get_first_property(calendar.get(), ICAL_ANY_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(calendar.get(), ICAL_ANY_PROPERTY)) {
      // A property can have only one parent, so each resource needs its own clone.
      icalcomponent_add_property(single.get(), icalproperty_new_clone(p));
    }
    icalcomponent* copy = icalcomponent_new_clone(event);
    // Added before the text and digest are taken, so changing remindDays also changes the digest
    // of predicted starts.
    if (remindDays >= 0 && resource.kind == IcsKindName(IcsKind::Predicted)) icalcomponent_add_component(copy, Reminder(remindDays));
    icalcomponent_add_component(single.get(), copy);
    resource.text = TextOf(single.get());

    // DTSTAMP and SEQUENCE may say when the file was made, not what the
    // event is; left in, every sync would send every event again.
    ComponentPtr unstamped(icalcomponent_new_clone(copy));
    for (icalproperty_kind kind : {ICAL_DTSTAMP_PROPERTY, ICAL_SEQUENCE_PROPERTY}) {
      // Starts from the first match again after each removal, since removing a property disturbs
      // the iteration.
      while (icalproperty* p = icalcomponent_get_first_property(unstamped.get(), kind)) {
        icalcomponent_remove_property(unstamped.get(), p);
        icalproperty_free(p);
      }
    }
    resource.digest = Fingerprint(TextOf(unstamped.get()));
    resources.push_back(std::move(resource));
  }
  icalmemory_free_ring();
  return ok;
}

std::string Fingerprint(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  // Unsigned, so bytes above 127 are not sign-extended into the upper bits of the hash.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
  return hex;
}

bool IsOwnEvent(const std::string& text, const std::string& uid) {
  ComponentPtr calendar = Parse(text);
  if (!calendar) return false;
  // Accepts a bare VEVENT as well as one inside a VCALENDAR, where only the first is examined.
  icalcomponent* event = icalcomponent_isa(calendar.get()) == ICAL_VEVENT_COMPONENT
                             ? calendar.get()
                             : icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
  const char* eventUid = event != nullptr ? icalcomponent_get_uid(event) : nullptr;
  const bool own = eventUid != nullptr && uid == eventUid && KindOf(event) != nullptr;
  icalmemory_free_ring();
  return own;
}
