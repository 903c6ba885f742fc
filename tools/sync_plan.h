// What a sync has to send: the events the calendar should hold against the
// record of what this tool put there before. An event whose fingerprint is
// unchanged needs nothing, so a second sync with nothing changed sends
// nothing.
#pragma once

#include <string>
#include <vector>

#include "tools/calendar_resources.h"
#include "tools/sync_state.h"

// Forget: an event left to the user that is no longer wanted leaves the
// record; nothing is sent.
enum class SyncAction { Create, Update, Delete, Forget };

struct SyncStep {
  SyncAction action = SyncAction::Create;
  std::string uid;
  std::string href;
  std::string etag;                             // Update and Delete: the one last seen
  const CalendarResource* resource = nullptr;   // Create and Update
};

// collection ends in '/'; a new event's address is its UID, escaped, ".ics".
std::vector<SyncStep> PlanSync(const std::vector<CalendarResource>& wanted, const SyncState& state,
                               const std::string& collection);
