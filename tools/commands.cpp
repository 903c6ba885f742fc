#include "tools/commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "model/calendar_dates.h"
#include "model/cycle_history.h"
#include "platform/kernel/device_folder_lock.h"
#include "tools/calendar_outlook.h"
#include "tools/cycle_summary.h"
#include "tools/date_edits.h"
#include "tools/device_data.h"
#include "tools/exporters.h"
#include "tools/iso_date.h"

namespace {

void Problem(const std::string& text) { std::fprintf(stderr, "pelda-dates: %s\n", text.c_str()); }

// A hive that could not be used is said once; the installer's folder and
// the default settings stand in for it.
void WarnOfHive(const DeviceData& data) {
  if (!data.HiveProblem().empty()) Problem(data.HiveProblem() + "; the calendar's defaults are used");
}

// What a changing command holds: the folder's lock (unless it only tries)
// and the data as it was.
class ChangeSession {
 public:
  bool Begin(const ToolContext& context, bool dryRun) {
    std::string error;
    if (!DeviceData::FolderExists(context.deviceFolder, error)) {
      Problem(error);
      return false;
    }
    // The lock is taken before anything is read, so no device boots on the
    // folder between this read and the write, and none is writing its hive
    // while it is read.
    if (!dryRun) {
      switch (m_lock.Acquire(context.deviceFolder, "pelda-dates")) {
        case kernel::FolderLockStatus::Held:
          break;
        case kernel::FolderLockStatus::InUse:
          Problem(kernel::FolderInUseText(context.deviceFolder, m_lock) +
                  "; quit it first (nothing was written)");
          return false;
        case kernel::FolderLockStatus::Failed:
          Problem("cannot lock the device folder: " + m_lock.Error() + " (nothing was written)");
          return false;
      }
    }
    if (!m_data.Open(context.deviceFolder, error)) {
      Problem(error);
      return false;
    }
    if (dryRun) WarnOfHive(m_data);
    std::string notice;
    if (!dryRun && !m_data.BeginChanges(notice, error)) {
      Problem(error + " (nothing was written)");
      return false;
    }
    if (!notice.empty()) Problem(notice);
    if (!m_data.LoadHistory(m_history, error)) {
      Problem(error + " (nothing was written)");
      return false;
    }
    return true;
  }

  const std::vector<int>& History() const { return m_history; }

  int Commit(const std::vector<int>& history, bool dryRun) {
    if (dryRun) {
      std::printf("dry run: nothing was written\n");
      return kExitOk;
    }
    std::string error;
    if (!m_data.SaveHistory(history, error)) {
      Problem(error);
      return kExitRefused;
    }
    return kExitOk;
  }

 private:
  DeviceData m_data;
  kernel::DeviceFolderLock m_lock;
  std::vector<int> m_history;
};

void PrintRefusals(const std::vector<DateRefusal>& refusals) {
  for (const DateRefusal& r : refusals) Problem(r.argument + " " + r.reason);
  Problem("nothing was written");
}

bool WriteOutput(const std::string& outPath, const std::string& text) {
  if (outPath.empty() || outPath == "-") {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  }
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    Problem("cannot write " + outPath);
    return false;
  }
  return true;
}

}  // namespace

std::string DefaultToolDeviceFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/pocketpc";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] != 0 ? home : ".") + "/.local/share/pocketpc";
}

int HostToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DayNumberOfCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int RunList(const ToolContext& context) {
  DeviceData data;
  std::string error;
  std::vector<int> history;
  if (!data.Open(context.deviceFolder, error)) {
    Problem(error);
    return kExitRefused;
  }
  WarnOfHive(data);
  if (!data.LoadHistory(history, error)) {
    Problem(error);
    return kExitRefused;
  }
  if (history.empty()) std::printf("No period starts are recorded.\n");
  for (const CycleRow& row : CycleRows(history)) {
    if (row.length == 0) {
      std::printf("%s\n", FormatIsoDate(row.start).c_str());
    } else {
      std::printf("%s  %3d days%s\n", FormatIsoDate(row.start).c_str(), row.length,
                  row.counted ? "" : "  (not counted: outside 18-38 days)");
    }
  }
  const CycleStats stats = StatsOf(history);
  std::printf("Longest cycle: %d days\nShortest cycle: %d days\nAverage cycle: %d days\n", stats.longest,
              stats.shortest, stats.average);
  return kExitOk;
}

int RunAdd(const ToolContext& context, const std::vector<std::string>& dates, bool dryRun) {
  ChangeSession session;
  if (!session.Begin(context, dryRun)) return kExitRefused;
  std::vector<int> days;
  std::vector<DateRefusal> refusals;
  if (!PlanAdditions(session.History(), dates, context.today, days, refusals)) {
    PrintRefusals(refusals);
    return kExitRefused;
  }
  std::vector<int> history = session.History();
  for (int day : days) {
    history.push_back(day);
    std::printf("added %s\n", FormatIsoDate(day).c_str());
  }
  std::sort(history.begin(), history.end());
  return session.Commit(history, dryRun);
}

int RunRemove(const ToolContext& context, const std::vector<std::string>& dates, bool dryRun) {
  ChangeSession session;
  if (!session.Begin(context, dryRun)) return kExitRefused;
  std::vector<int> days;
  std::vector<DateRefusal> refusals;
  if (!PlanRemovals(session.History(), dates, days, refusals)) {
    PrintRefusals(refusals);
    return kExitRefused;
  }
  std::vector<int> history;
  for (int day : session.History()) {
    if (std::find(days.begin(), days.end(), day) == days.end()) history.push_back(day);
  }
  for (int day : days) std::printf("removed %s\n", FormatIsoDate(day).c_str());
  return session.Commit(history, dryRun);
}

int RunClear(const ToolContext& context, bool dryRun) {
  ChangeSession session;
  if (!session.Begin(context, dryRun)) return kExitRefused;
  std::printf("removed all %zu period starts\n", session.History().size());
  return session.Commit({}, dryRun);
}

int RunExport(const ToolContext& context, ExportFormat format, int months, const std::string& outPath) {
  DeviceData data;
  std::string error;
  std::vector<int> history;
  if (!data.Open(context.deviceFolder, error)) {
    Problem(error);
    return kExitRefused;
  }
  WarnOfHive(data);
  if (!data.LoadHistory(history, error)) {
    Problem(error);
    return kExitRefused;
  }
  std::string text;
  switch (format) {
    case ExportFormat::Csv:
      text = ExportCsv(history);
      break;
    case ExportFormat::Json:
      text = ExportJson(history);
      break;
    case ExportFormat::Ics: {
      const OptionsWord options = data.ReadOptions();
      const CycleHistory model = ToCycleHistory(history);
      const CalendarOutlook outlook = BuildOutlook(model, ComputeCycleStats(model), options, context.today, months);
      if (!ExportIcs(history, outlook, std::time(nullptr), text)) {
        Problem("the calendar file could not be made");
        return kExitRefused;
      }
      break;
    }
  }
  return WriteOutput(outPath, text) ? kExitOk : kExitRefused;
}

int RunImport(const ToolContext& context, const std::string& path, ImportFormat format, bool dryRun) {
  std::string text;
  InputError inputError;
  const std::string name = Printable(path);
  auto fail = [&](const InputError& e) {
    Problem(name + (e.line > 0 ? ", line " + std::to_string(e.line) + ": " : " ") + e.message +
            "; nothing was imported");
    return kExitRefused;
  };
  if (!ReadInputFile(path, text, inputError)) return fail(inputError);
  if (format == ImportFormat::Auto) format = DetectImportFormat(path, text);

  ImportedDays imported;
  bool read = false;
  switch (format) {
    case ImportFormat::Csv:
      read = ReadCsvDays(text, imported, inputError);
      break;
    case ImportFormat::Json:
      read = ReadJsonDays(text, imported, inputError);
      break;
    case ImportFormat::Ics:
      read = ReadIcsDays(text, imported, inputError);
      break;
    case ImportFormat::Auto:
      inputError = {0, "is in no format this tool reads (give --format csv, json or ics)"};
      break;
  }
  if (!read) return fail(inputError);

  ChangeSession session;
  if (!session.Begin(context, dryRun)) return kExitRefused;
  const MergeResult merged =
      MergePeriods(session.History(), GroupIntoPeriods(imported.days, imported.eachIsStart), context.today);

  std::printf("%d added, %d already present, %d refused\n", merged.Count(MergeOutcome::Added),
              merged.Count(MergeOutcome::AlreadyPresent), merged.Count(MergeOutcome::Refused));
  for (const MergedStart& s : merged.starts) {
    const std::string date = FormatIsoDate(s.run.first);
    const std::string line = std::to_string(s.run.line);
    switch (s.outcome) {
      case MergeOutcome::Added:
        std::printf("  added %s (line %s)\n", date.c_str(), line.c_str());
        break;
      case MergeOutcome::AlreadyPresent:
        std::printf("  already present %s (line %s; recorded as %s)\n", date.c_str(), line.c_str(),
                    FormatIsoDate(s.presentAs).c_str());
        break;
      case MergeOutcome::Refused:
        std::printf("  refused %s (line %s): %s\n", date.c_str(), line.c_str(), s.reason.c_str());
        break;
    }
  }
  for (const SkippedRecord& s : imported.skipped) std::printf("  skipped line %d: %s\n", s.line, s.reason.c_str());
  if (merged.history == session.History()) {
    if (!dryRun) std::printf("nothing to write\n");
    return kExitOk;
  }
  return session.Commit(merged.history, dryRun);
}
