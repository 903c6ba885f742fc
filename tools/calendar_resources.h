// The calendar file of `export --format ics` cut into one iCalendar object
// per event, as a CalDAV calendar stores them: each keeps the exporter's
// UID, kind mark and wording, so whatever the exporter writes is what the
// server gets. Predicted starts can carry a reminder.
#pragma once

#include <string>
#include <vector>

struct CalendarResource {
  std::string uid;
  std::string kind;      // the exporter's X-PELDA-KIND
  std::string text;      // a VCALENDAR with this one VEVENT
  std::string digest;    // of the event without DTSTAMP and SEQUENCE: equal digests, same event
};

// remindDays < 0: no reminders; else each predicted start gets a display
// alarm at 09:00 that many days before it. False with a reason when the
// text does not parse or an event has no UID.
bool CutIntoResources(const std::string& calendarText, int remindDays, std::vector<CalendarResource>& resources,
                      std::string& error);

// True when text (a resource fetched from the server) is still the event
// this tool put there: its VEVENT has uid and carries the kind mark. An
// event the user rewrote as their own (another UID, the mark removed) is
// not, and is left alone.
bool IsOwnEvent(const std::string& text, const std::string& uid);

// A stable 64-bit fingerprint of text (FNV-1a) in hex, to tell a changed
// event or address from the same one; it guards against no adversary.
std::string Fingerprint(const std::string& text);
