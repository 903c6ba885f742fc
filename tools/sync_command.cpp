/*
 * Keeps a CalDAV calendar in step with the events computed from the device data, and also lists
 * calendars and stores a password. RunSync builds the calendar text, cuts it into resources, finds
 * the collection, loads its record, plans the steps and hands them one by one to SyncRun. SyncRun
 * changes the record in memory as the server answers, and RunSync saves it once after the loop.
 * Puts and deletes are conditional, and a refused condition goes through Reconcile, which sends at
 * most once more.
 */
#include "tools/sync_command.h"

#include <cstdio>
#include <ctime>

#include "model/cycle_history.h"
#include "tools/calendar_discovery.h"
#include "tools/calendar_outlook.h"
#include "tools/calendar_resources.h"
#include "tools/caldav_client.h"
#include "tools/cycle_summary.h"
#include "tools/credentials.h"
#include "tools/device_data.h"
#include "tools/exporters.h"
#include "tools/ics_kinds.h"
#include "tools/sync_config.h"
#include "tools/sync_plan.h"

namespace {

void Problem(const std::string& text) { std::fprintf(stderr, "pelda-dates: %s\n", text.c_str()); }

// The calendar file `export --format ics` writes, from the same parts.
bool MakeCalendarFile(const ToolContext& context, int months, std::string& text) {
  DeviceData data;
  std::string error;
  std::vector<int> history;
  if (!data.Open(context.deviceFolder, error) || !data.LoadHistory(history, error)) {
    Problem(error);
    return false;
  }
  // A hive problem is only reported; the calendar is still made.
  if (!data.HiveProblem().empty()) Problem(data.HiveProblem() + "; the calendar's defaults are used");
  const OptionsWord options = data.ReadOptions();
  const CycleHistory model = ToCycleHistory(history);
  const CalendarOutlook outlook = BuildOutlook(model, ComputeCycleStats(model), options, context.today, months);
  if (!ExportIcs(history, outlook, IcsLanguageOf(context.language), std::time(nullptr), text)) {
    Problem("the calendar file could not be made");
    return false;
  }
  return true;
}

// Sets collection only when exactly one calendar is found. With none or several it refuses rather
// than pick one.
bool FindOneCalendar(CalDavClient& client, const std::string& url, std::string& collection) {
  std::vector<CalendarInfo> calendars;
  bool isCalendar = false;
  std::string error;
  if (!FindCalendars(client, url, calendars, isCalendar, error)) {
    Problem(error);
    return false;
  }
  if (calendars.size() == 1) {
    collection = calendars.front().url;
    if (!isCalendar) std::printf("calendar: %s\n", collection.c_str());
    return true;
  }
  Problem(url + " holds " + std::to_string(calendars.size()) + " calendars; name one of them:");
  for (const CalendarInfo& c : calendars) std::fprintf(stderr, "  %s  %s\n", c.url.c_str(), c.name.c_str());
  return false;
}

// LeftAlone lets the loop go on but spoils the exit code; Stop ends the loop.
enum class StepResult { Done, LeftAlone, Stop };

// Sends the steps one by one, recording each success in the state at
// once, so that whatever stops a sync, the next one starts from what the
// server really holds.
class SyncRun {
 public:
  SyncRun(CalDavClient& client, SyncState& state) : m_client(client), m_state(state) {}

  StepResult Run(const SyncStep& step) {
    switch (step.action) {
      case SyncAction::Create:
        return Put(step.uid, step.href, "", *step.resource, true);
      case SyncAction::Update:
        // Without an ETag there is no version to name in If-Match, and Put would take the empty
        // string as a demand that nothing be there, so the resource is fetched first.
        if (step.etag.empty()) return Reconcile(step.uid, step.href, step.resource);
        return Put(step.uid, step.href, step.etag, *step.resource, true);
      case SyncAction::Delete:
        if (step.etag.empty()) return Reconcile(step.uid, step.href, nullptr);
        return Delete(step.uid, step.href, step.etag, true);
      case SyncAction::Forget:
        m_state.events.erase(step.uid);
        return StepResult::Done;
    }
    return StepResult::Stop;
  }

 private:
  // etag empty: only where nothing is yet (If-None-Match), else only over
  // the version last seen (If-Match). A 412 means the server holds
  // something else there: it is fetched and looked at.
  StepResult Put(const std::string& uid, const std::string& href, const std::string& etag,
                 const CalendarResource& resource, bool mayReconcile) {
    HttpRequest request{"PUT", href, {"Content-Type: text/calendar; charset=utf-8"}, resource.text};
    request.headers.push_back(etag.empty() ? "If-None-Match: *" : "If-Match: " + etag);
    const HttpAnswer answer = m_client.Send(request);
    if (answer.failure == TransportFailure::None && answer.status >= 200 && answer.status < 300) {
      // The digest is that of the text just sent, so the next plan finds it equal and makes no
      // step. If the answer gave no ETag, a later update or delete goes through Reconcile.
      m_state.events[uid] = {href, answer.etag, resource.digest};
      std::printf("%s %s\n", etag.empty() ? "created" : "updated", uid.c_str());
      return StepResult::Done;
    }
    // mayReconcile is false when Reconcile is the caller: a second 412 then stops the sync instead
    // of bouncing between the two while the resource keeps changing.
    if (answer.failure == TransportFailure::None && answer.status == 412 && mayReconcile) {
      return Reconcile(uid, href, &resource);
    }
    Problem(DescribeAnswer(answer, href));
    return StepResult::Stop;
  }

  StepResult Delete(const std::string& uid, const std::string& href, const std::string& etag, bool mayReconcile) {
    const HttpAnswer answer = m_client.Send({"DELETE", href, {"If-Match: " + etag}, ""});
    // 404 and 410 count as success, since the resource is absent either way.
    const bool gone = answer.failure == TransportFailure::None &&
                      ((answer.status >= 200 && answer.status < 300) || answer.status == 404 || answer.status == 410);
    if (gone) {
      m_state.events.erase(uid);
      std::printf("deleted %s\n", uid.c_str());
      return StepResult::Done;
    }
    if (answer.failure == TransportFailure::None && answer.status == 412 && mayReconcile) {
      return Reconcile(uid, href, nullptr);
    }
    Problem(DescribeAnswer(answer, href));
    return StepResult::Stop;
  }

  // The resource changed on the server (or this tool lost its record): it
  // is fetched. Still this tool's own event: it is replaced (or deleted)
  // over the version just seen. Gone: a wanted event is put anew. Anything
  // else is the user's now and stays as it is, never sent again.
  StepResult Reconcile(const std::string& uid, const std::string& href, const CalendarResource* wanted) {
    const HttpAnswer answer = m_client.Send({"GET", href, {}, ""});
    if (answer.failure != TransportFailure::None) {
      Problem(DescribeAnswer(answer, href));
      return StepResult::Stop;
    }
    if (answer.status == 404 || answer.status == 410) {
      // Dropped before the new Put, so if that fails the next sync plans a Create.
      m_state.events.erase(uid);
      return wanted != nullptr ? Put(uid, href, "", *wanted, false) : StepResult::Done;
    }
    if (answer.status != 200) {
      Problem(DescribeAnswer(answer, href));
      return StepResult::Stop;
    }
    // Both must hold before anything is replaced or deleted: the body is still this tool's event,
    // and there is an ETag to bind the send to the version just read.
    if (!IsOwnEvent(answer.body, uid) || answer.etag.empty()) {
      if (wanted != nullptr) {
        // The entry stays, marked as the user's, because a wanted UID missing from the record
        // would be planned as a Create again.
        m_state.events[uid] = {href, "", "", true};
      } else {
        m_state.events.erase(uid);
      }
      Problem(href + " was changed on the server and no longer holds this tool's event " + uid +
              "; it is left as the user made it and not sent again");
      return StepResult::LeftAlone;
    }
    return wanted != nullptr ? Put(uid, href, answer.etag, *wanted, false) : Delete(uid, href, answer.etag, false);
  }

  CalDavClient& m_client;
  SyncState& m_state;
};

const char* ActionName(SyncAction action) {
  switch (action) {
    case SyncAction::Create:
      return "create";
    case SyncAction::Update:
      return "update";
    case SyncAction::Delete:
      return "delete";
    case SyncAction::Forget:
      return "forget";
  }
  return "";
}

}  // namespace

int RunSync(ToolContext context, SyncOptions options, bool deviceGiven) {
  if (options.url.empty()) {
    std::string error;
    std::string device;
    // Keys in the file overwrite what options holds, months included; keys it lacks leave their
    // values alone.
    if (!ReadSyncConfig(SyncConfigPath(), options, device, error)) {
      Problem(error);
      return kExitUsage;
    }
    if (!device.empty() && !deviceGiven) context.deviceFolder = device;
  }
  std::string calendarText;
  // The calendar is made and cut before the client exists, so bad device data ends the run before
  // any request.
  if (!MakeCalendarFile(context, options.months, calendarText)) return kExitRefused;
  std::vector<CalendarResource> wanted;
  std::string error;
  if (!CutIntoResources(calendarText, options.remindDays, wanted, error)) {
    Problem(error);
    return kExitRefused;
  }

  CalDavClient client({options.caFile});
  std::string collection;
  if (!FindOneCalendar(client, options.url, collection)) return kExitRefused;
  // The record is chosen by the collection found, not by options.url, so different URLs that lead
  // to the same collection share one.
  const std::string statePath = SyncStatePath(collection);
  SyncState state;
  if (!LoadSyncState(statePath, collection, state, error)) {
    Problem(error);
    return kExitRefused;
  }
  // Steps point into wanted, which must stay unchanged until the loop is done. Their UIDs,
  // addresses and ETags are copies, so SyncRun may erase entries from state meanwhile.
  const std::vector<SyncStep> steps = PlanSync(wanted, state, collection);
  // Finding the calendar has already asked the server; a dry run ends here, before a step is sent
  // or the state file written.
  if (options.dryRun) {
    for (const SyncStep& step : steps) std::printf("would %s %s\n", ActionName(step.action), step.uid.c_str());
    std::printf("dry run: %zu of %zu events would be sent; nothing was sent\n", steps.size(), wanted.size());
    return kExitOk;
  }

  SyncRun run(client, state);
  int leftAlone = 0;
  bool stopped = false;
  for (const SyncStep& step : steps) {
    const StepResult result = run.Run(step);
    if (result == StepResult::LeftAlone) ++leftAlone;
    if (result == StepResult::Stop) {
      stopped = true;
      break;
    }
  }
  // Saved after a stop too: the steps already done changed the server, and without their new ETags
  // and digests the next sync would plan them again.
  const bool saved = SaveSyncState(statePath, state, error);
  if (!saved) Problem(error);
  if (stopped) {
    Problem("the calendar is partly in step; the next sync finishes the rest");
    return kExitRefused;
  }
  if (steps.empty()) std::printf("the calendar is in step (%zu events)\n", wanted.size());
  // An event left to the user gives kExitRefused in the run that finds it; later runs plan no step
  // for it while it stays wanted.
  return saved && leftAlone == 0 ? kExitOk : kExitRefused;
}

// An empty list prints nothing and still returns kExitOk.
int RunCalendars(const std::string& url, const std::string& caFile) {
  CalDavClient client({caFile});
  std::vector<CalendarInfo> calendars;
  bool isCalendar = false;
  std::string error;
  if (!FindCalendars(client, url, calendars, isCalendar, error)) {
    Problem(error);
    return kExitRefused;
  }
  for (const CalendarInfo& c : calendars) {
    std::printf("%s%s%s\n", c.url.c_str(), c.name.empty() ? "" : "  ", c.name.c_str());
  }
  return kExitOk;
}

int RunLogin(const std::string& url, const std::string& caFile) {
  // Checked before asking, so no password is typed for a URL the policy refuses.
  const std::string problem = UrlPolicyProblem(url);
  if (!problem.empty()) {
    Problem(problem);
    return kExitUsage;
  }
  const std::string server = ServerOf(url);
  std::string user;
  std::string password;
  if (!AskLine("user name at " + server + ": ", false, user) || user.empty() ||
      !AskLine("password (not shown): ", true, password)) {
    Problem("no user name or password given; nothing was stored");
    return kExitRefused;
  }
  std::string error;
  if (!StorePassword(server, user, password, error)) {
    Problem(error);
    return kExitRefused;
  }
  // The exit code comes from the listing that follows; the stored password is not taken back here
  // when that fails.
  std::printf("the password for %s at %s is in the secret service\n", user.c_str(), server.c_str());
  // Whether it works is seen at once, not at the first sync.
  return RunCalendars(url, caFile);
}
