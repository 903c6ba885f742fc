#include "tools/calendar_discovery.h"

namespace {

constexpr const char* kWhatACalendarIs =
    "<d:resourcetype/><d:displayname/><d:current-user-principal/><c:calendar-home-set/>";

// A PROPFIND that follows a few redirects (servers send /.well-known/caldav
// elsewhere), each address checked again by the client. url becomes the
// address that answered.
bool PropfindFollowing(CalDavClient& client, std::string& url, int depth, std::vector<DavResource>& resources,
                       HttpAnswer& answer, std::string& error) {
  for (int hop = 0; hop < 5; ++hop) {
    if (client.Propfind(url, depth, kWhatACalendarIs, resources, answer, error)) {
      return true;
    }
    const bool redirect = answer.failure == TransportFailure::None && answer.status >= 301 &&
                          answer.status <= 308 && !answer.location.empty();
    if (!redirect) return false;
    url = ResolveUrl(url, answer.location);
  }
  error = "too many redirects from " + url;
  return false;
}

// The response about url itself (the first, or the one naming its path).
const DavResource* Self(const std::vector<DavResource>& resources, const std::string& url) {
  for (const DavResource& r : resources) {
    if (ResolveUrl(url, r.href) == url) return &r;
  }
  return resources.empty() ? nullptr : &resources.front();
}

std::string WithSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

// No HTTP answer, or one that says the user may not look: no use asking on.
bool IsFinal(const HttpAnswer& answer) {
  return answer.failure != TransportFailure::None || answer.status == 401 || answer.status == 403;
}

}  // namespace

bool FindCalendars(CalDavClient& client, const std::string& startUrl, std::vector<CalendarInfo>& calendars,
                   bool& urlIsCalendar, std::string& error) {
  calendars.clear();
  urlIsCalendar = false;
  std::vector<DavResource> resources;
  HttpAnswer answer;
  std::string url = startUrl;
  std::string principal;
  std::string home;

  if (PropfindFollowing(client, url, 0, resources, answer, error)) {
    const DavResource* self = Self(resources, url);
    if (self != nullptr && self->isCalendar) {
      urlIsCalendar = true;
      calendars.push_back({WithSlash(url), self->displayName});
      return true;
    }
    if (self != nullptr && !self->calendarHomeHref.empty()) home = ResolveUrl(url, self->calendarHomeHref);
    if (self != nullptr && !self->principalHref.empty()) principal = ResolveUrl(url, self->principalHref);
  } else if (IsFinal(answer) || PathOf(startUrl) != "/") {
    // Only a bare server address is looked up further: an address that
    // names a calendar which is not there is an error, never another one.
    return false;
  }
  const std::string firstError = error;

  if (home.empty() && principal.empty()) {
    url = ResolveUrl(startUrl, "/.well-known/caldav");
    if (!PropfindFollowing(client, url, 0, resources, answer, error)) {
      if (!IsFinal(answer) && !firstError.empty()) error = firstError;
      return false;
    }
    const DavResource* self = Self(resources, url);
    if (self != nullptr && !self->calendarHomeHref.empty()) home = ResolveUrl(url, self->calendarHomeHref);
    if (self != nullptr && !self->principalHref.empty()) principal = ResolveUrl(url, self->principalHref);
  }
  if (home.empty() && !principal.empty()) {
    url = principal;
    if (!PropfindFollowing(client, url, 0, resources, answer, error)) return false;
    const DavResource* self = Self(resources, url);
    if (self != nullptr && !self->calendarHomeHref.empty()) home = ResolveUrl(url, self->calendarHomeHref);
  }
  if (home.empty()) {
    error = "no CalDAV calendars were found at " + startUrl + " (no principal or calendar home)";
    return false;
  }
  url = home;
  if (!PropfindFollowing(client, url, 1, resources, answer, error)) return false;
  for (const DavResource& r : resources) {
    if (r.isCalendar) calendars.push_back({WithSlash(ResolveUrl(url, r.href)), r.displayName});
  }
  if (calendars.empty()) {
    error = "the account at " + startUrl + " has no calendars (make one in a calendar program first)";
    return false;
  }
  return true;
}
