// What pelda-dates remembers of a calendar it keeps in step: for each event
// it put there, the resource's address, the ETag the server gave and the
// event's fingerprint. This record decides what the tool owns: it changes
// and deletes only resources named here (and one it finds at its own
// address holding its own event), never anything else in the calendar.
//
// It lives outside the device folder, in the user's state folder
// ($XDG_STATE_HOME/pelda-dates/sync, else ~/.local/state/pelda-dates/sync),
// one file per calendar: sync never writes the device folder, and the same
// device may be kept in step with several calendars. The record is the
// authority: the calendar is never searched for events to claim.
#pragma once

#include <map>
#include <string>

struct SyncedEvent {
  std::string href;     // absolute URL of the resource
  std::string etag;     // as the server gave it; empty when it gave none
  std::string digest;   // CalendarResource::digest of what was put
  // The user made the resource their own (changed on the server, no longer
  // our event): it is never sent again, and forgotten once the event is no
  // longer wanted.
  bool leftToUser = false;
};

struct SyncState {
  std::string collection;                   // the calendar's URL
  std::map<std::string, SyncedEvent> events;   // by UID
};

// The state file of a calendar collection's URL.
std::string SyncStatePath(const std::string& collection);

// A missing file is an empty state; one that does not parse (or belongs to
// another URL) is an error, so nothing is forgotten silently.
bool LoadSyncState(const std::string& path, const std::string& collection, SyncState& state, std::string& error);

// Written as every file of ours is: fresh temporary name, synced, renamed;
// the folders 0700 and the file 0600 (it names the days of the periods).
bool SaveSyncState(const std::string& path, const SyncState& state, std::string& error);
