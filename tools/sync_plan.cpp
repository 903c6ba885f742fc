/*
 * Matches wanted and recorded events by UID: the first loop yields creates and updates, the second
 * handles recorded events that are no longer wanted.
 */
#include "tools/sync_plan.h"

#include <set>

#include "tools/caldav_client.h"

std::vector<SyncStep> PlanSync(const std::vector<CalendarResource>& wanted, const SyncState& state,
                               const std::string& collection) {
  std::vector<SyncStep> steps;
  std::set<std::string> kept;
  for (const CalendarResource& resource : wanted) {
    kept.insert(resource.uid);
    const auto known = state.events.find(resource.uid);
    if (known == state.events.end()) {
      steps.push_back({SyncAction::Create, resource.uid, collection + EscapePathSegment(resource.uid) + ".ics", "",
                       &resource});
    } else if (!known->second.leftToUser && known->second.digest != resource.digest) {
      // The recorded href is used rather than one rebuilt from the UID; an empty ETag is passed on
      // and makes SyncRun fetch first.
      steps.push_back({SyncAction::Update, resource.uid, known->second.href, known->second.etag, &resource});
    }
  }
  for (const auto& [uid, event] : state.events) {
    if (kept.count(uid) != 0) continue;
    steps.push_back({event.leftToUser ? SyncAction::Forget : SyncAction::Delete, uid, event.href, event.etag, nullptr});
  }
  return steps;
}
