// The WebDAV multistatus answer of a PROPFIND or REPORT (RFC 4918, with the
// CalDAV properties of RFC 4791 and RFC 5397), read with libxml2 into one
// record per resource. Only properties the server gave with a 2xx status
// are taken.
#pragma once

#include <string>
#include <vector>

struct DavResource {
  std::string href;              // as the server wrote it (often a path)
  bool isCalendar = false;       // resourcetype holds CALDAV:calendar
  std::string displayName;
  std::string principalHref;     // current-user-principal
  std::string calendarHomeHref;  // calendar-home-set (the first href)
  std::string etag;              // getetag, quotes kept
  std::string calendarData;      // calendar-data
};

// False with a reason when text is not XML or not a DAV:multistatus; no
// network access and no entity expansion while parsing.
bool ReadMultistatus(const std::string& text, std::vector<DavResource>& resources, std::string& error);
