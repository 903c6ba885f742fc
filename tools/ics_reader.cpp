#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "tools/date_edits.h"
#include "tools/ics_kinds.h"
#include "tools/import_readers.h"
#include "tools/iso_date.h"

namespace {

// An all-day event longer than this is not a period (a holiday, a trip).
constexpr int kLongestPeriodEvent = 14;

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// Whether an unfolded line begins an event, as the parser reads one: BEGIN,
// perhaps spaces, a colon or a semicolon, then a value starting with VEVENT,
// in any case ("BEGIN;VEVENT" begins one too).
bool BeginsEvent(std::string_view line) {
  if (!StartsWithNoCase(line, "BEGIN")) return false;
  std::size_t at = 5;
  while (at < line.size() && line[at] == ' ') ++at;
  return at < line.size() && (line[at] == ':' || line[at] == ';') && StartsWithNoCase(line.substr(at + 1), "VEVENT");
}

// The line of each event's BEGIN, in file order: the parser keeps no line
// numbers, and it hands back the events in the same order. Lines are split
// as the parser splits them: at a line feed, a carriage return and line feed,
// or a carriage return alone, and a line that begins with a space or a tab
// continues the one before. An event's line is the file's line (counted by
// line feeds) where its BEGIN line starts.
std::vector<int> EventLines(std::string_view text) {
  std::vector<int> lines;
  std::string logical;
  int line = 1, logicalLine = 1;
  auto finish = [&] {
    if (BeginsEvent(logical)) lines.push_back(logicalLine);
  };
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(at, end - at);
    if (!piece.empty() && (piece[0] == ' ' || piece[0] == '\t') && at > 0) {
      logical.append(piece.substr(1));
    } else {
      finish();
      logical.assign(piece);
      logicalLine = line;
    }
    if (end < text.size() && text[end] == '\r' && text.compare(end, 2, "\r\n") != 0) {
      at = end + 1;   // a carriage return alone ends a line of the file's text, not a counted line
    } else {
      at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
      ++line;
    }
  }
  finish();
  return lines;
}

// The day number of a date value, checked as a real date.
std::optional<int> DayOfIcalDate(const icaltimetype& t) {
  char text[32] = {};
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return ParseIsoDate(text);
}

bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// The kind this tool gave an event it exported, from whichever mark the
// calendar program kept: X-PELDA-KIND, a category or the summary (in any of
// the calendar's languages), or the UID.
std::optional<IcsKind> KindOf(icalcomponent* event) {
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
    const char* name = icalproperty_get_x_name(p);
    const char* value = icalproperty_get_x(p);
    if (name != nullptr && value != nullptr && std::string_view(name) == kIcsKindProperty) {
      if (const std::optional<IcsKind> kind = IcsKindOfName(value)) return kind;
    }
  }
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(event, ICAL_CATEGORIES_PROPERTY)) {
    // One property may list several categories.
    const char* value = icalproperty_get_categories(p);
    std::string_view rest = value != nullptr ? value : "";
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      if (const std::optional<IcsKind> kind = IcsKindOfTitle(rest.substr(0, comma))) return kind;
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  }
  if (const char* summary = icalcomponent_get_summary(event)) {
    if (const std::optional<IcsKind> kind = IcsKindOfTitle(summary)) return kind;
  }
  if (const char* uid = icalcomponent_get_uid(event)) {
    const std::string_view id = uid;
    if (EndsWith(id, "@pelda-dates")) {
      for (IcsKind kind : {IcsKind::Predicted, IcsKind::Fertile}) {
        if (id.rfind(std::string(IcsKindName(kind)) + "-", 0) == 0) return kind;
      }
    }
  }
  return std::nullopt;
}

// The parser's first complaint that matters. An empty text value
// ("DESCRIPTION:", "LOCATION:", as Google Calendar writes them) is valid
// iCalendar, though the parser notes it: it is passed over.
const char* FirstParseError(icalcomponent* component) {
  for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
    const char* text = icalproperty_get_xlicerror(p);
    if (text != nullptr && std::string_view(text).rfind("No value for ", 0) == 0) continue;
    return text;
  }
  return nullptr;
}

// One event's days, or a reason it is skipped; false for a malformed event.
bool ReadEvent(icalcomponent* event, int line, ImportedDays& out, InputError& error) {
  if (const char* problem = FirstParseError(event)) {
    error = {line, std::string("begins an event the iCalendar reader cannot read: ") + Printable(problem, 120)};
    return false;
  }
  const std::optional<IcsKind> kind = KindOf(event);
  if (kind == IcsKind::Predicted) {
    out.skipped.push_back({line, "a predicted period start exported by pelda-dates, not a recorded one"});
    return true;
  }
  if (kind == IcsKind::Fertile) {
    out.skipped.push_back({line, "fertile days exported by pelda-dates"});
    return true;
  }
  const icaltimetype start = icalcomponent_get_dtstart(event);
  if (icaltime_is_null_time(start)) {
    error = {line, "begins an event without a start (DTSTART)"};
    return false;
  }
  if (!start.is_date) {
    out.skipped.push_back({line, "an event with a time of day, not an all-day event"});
    return true;
  }
  if (icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) != nullptr) {
    out.skipped.push_back({line, "a repeating event"});
    return true;
  }
  const std::optional<int> first = DayOfIcalDate(start);
  if (!first) {
    error = {line, "begins an event whose start is not a real date"};
    return false;
  }
  int last = *first;
  const icaltimetype end = icalcomponent_get_dtend(event);
  if (!icaltime_is_null_time(end)) {
    const std::optional<int> endDay = DayOfIcalDate(end);
    if (!endDay) {
      error = {line, "begins an event whose end is not a real date"};
      return false;
    }
    // DTEND of an all-day event is the day after its last day.
    if (*endDay > *first) last = *endDay - 1;
  }
  if (last - *first + 1 > kLongestPeriodEvent) {
    out.skipped.push_back({line, "an event of " + std::to_string(last - *first + 1) + " days, longer than a period"});
    return true;
  }
  for (int day = *first; day <= last; ++day) out.days.push_back({day, line});
  const char* summary = icalcomponent_get_summary(event);
  out.taken.push_back({line,
                       "an event from " + FormatIsoDate(*first) + " to " + FormatIsoDate(last) +
                           (summary != nullptr ? ", '" + Printable(summary) + "'" : std::string()),
                       summary != nullptr ? summary : ""});
  return true;
}

bool IsNamedAsPeriod(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view word : {"period", "menstru", "menses", "periode", "regel", "blutung", "bleeding"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

// In a calendar where some all-day events are named as periods, the others
// (a bank holiday, a trip) are not periods.
void KeepOnlyPeriodEvents(ImportedDays& out) {
  if (std::none_of(out.taken.begin(), out.taken.end(), [](const TakenRecord& t) { return IsNamedAsPeriod(t.name); })) {
    return;
  }
  std::vector<TakenRecord> periods;
  for (TakenRecord& t : out.taken) {
    if (IsNamedAsPeriod(t.name)) {
      periods.push_back(std::move(t));
      continue;
    }
    out.skipped.push_back({t.line, "an all-day event not named as a period ('" + Printable(t.name) +
                                       "'), in a calendar whose period events are"});
    const int line = t.line;
    const auto fromEvent = [line](const DatedLine& d) { return d.line == line; };
    out.days.erase(std::remove_if(out.days.begin(), out.days.end(), fromEvent), out.days.end());
  }
  out.taken = std::move(periods);
}

}  // namespace

bool ReadIcsDays(std::string_view text, ImportedDays& out, InputError& error) {
  out = {};
  std::string_view head = text;
  while (!head.empty() && std::isspace(static_cast<unsigned char>(head.front()))) head.remove_prefix(1);
  if (!StartsWithNoCase(head, "BEGIN:VCALENDAR")) {
    error = {LineOfOffset(text, text.size() - head.size()), "is not an iCalendar file (no BEGIN:VCALENDAR)"};
    return false;
  }
  icalerror_set_errors_are_fatal(0);
  const std::string terminated(text);
  ComponentPtr root(icalparser_parse_string(terminated.c_str()));
  icalerror_clear_errno();
  if (!root) {
    error = {1, "is not a complete iCalendar file (is it cut short?)"};
    return false;
  }
  std::vector<icalcomponent*> calendars;
  if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
    calendars.push_back(root.get());
  } else {
    for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
      calendars.push_back(c);
    }
  }
  const std::vector<int> lines = EventLines(text);
  std::size_t index = 0;
  bool ok = true;
  for (icalcomponent* calendar : calendars) {
    if (const char* problem = FirstParseError(calendar)) {
      // The parser keeps no line for what it could not place in an event.
      error = {0, std::string("cannot be read as iCalendar: ") + Printable(problem, 120)};
      ok = false;
      break;
    }
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         ok && event != nullptr; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
      const int line = index < lines.size() ? lines[index] : 0;
      ++index;
      ok = ReadEvent(event, line, out, error);
    }
    if (!ok) break;
  }
  root.reset();
  icalmemory_free_ring();
  if (ok) KeepOnlyPeriodEvents(out);
  return ok;
}
