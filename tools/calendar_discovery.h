// Finding calendars on a CalDAV server the standard way (RFC 6764, RFC
// 5397, RFC 4791): the address itself when it is a calendar, else the
// user's principal (from the address or /.well-known/caldav), its
// calendar-home-set, and the calendars in that home.
#pragma once

#include <string>
#include <vector>

#include "tools/caldav_client.h"

struct CalendarInfo {
  std::string url;    // absolute, ending in '/'
  std::string name;   // the display name, perhaps empty
};

// calendars gets the one calendar at url, or those of the account the
// server shows there. False with a reason when none can be found.
bool FindCalendars(CalDavClient& client, const std::string& url, std::vector<CalendarInfo>& calendars,
                   bool& urlIsCalendar, std::string& error);
