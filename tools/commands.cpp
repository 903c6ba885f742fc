#include "tools/commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "tools/import_warnings.h"
#include "tools/iso_date.h"

namespace {

void Problem(const std::string& text) { std::fprintf(stderr, "pelda-dates: %s\n", text.c_str()); }

// What a changing command holds: the folder's lock (unless it only tries)
// and the data as it was.
class ChangeSession {
 public:
  bool Begin(const ToolContext& context, bool dryRun) {
    std::string error;
    if (!m_data.Open(context.deviceFolder, error)) {
      Problem(error);
      return false;
    }
    // The lock is taken before the file is read, so no device boots on the
    // folder between this read and the write.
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
  if (!data.Open(context.deviceFolder, error) || !data.LoadHistory(history, error)) {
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
  if (!data.Open(context.deviceFolder, error) || !data.LoadHistory(history, error)) {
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
      std::string warning;
      const OptionsWord options = data.ReadOptions(warning);
      if (!warning.empty()) Problem(warning);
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

namespace {

// The first kilobytes of a file, to tell its format before reading it whole
// (an Apple Health export is far larger than the other formats may be).
// Only a regular file is looked into, without waiting: what is not one is
// refused by the reader that follows.
std::string HeadOf(const std::string& path) {
  std::string head;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return head;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    head.resize(4096);
    const ssize_t n = read(fd, head.data(), head.size());
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  close(fd);
  return head;
}

bool ReadImport(const std::string& path, ImportFormat& format, const ImportOptions& options, ImportedDays& imported,
                InputError& error) {
  if (format == ImportFormat::Auto) format = DetectImportFormat(path, HeadOf(path));
  if (format == ImportFormat::HealthXml) return ReadHealthXmlDays(path, imported, error);
  std::string text;
  if (!ReadInputFile(path, text, error)) return false;
  if (format == ImportFormat::Auto) format = DetectImportFormat(path, text);
  switch (format) {
    case ImportFormat::Csv:
      return ReadCsvDays(text, options, imported, error);
    case ImportFormat::Json:
      return ReadJsonDays(text, options, imported, error);
    case ImportFormat::Ics:
      return ReadIcsDays(text, imported, error);
    case ImportFormat::HealthXml:
    case ImportFormat::Auto:
      break;
  }
  error = {0, "is in no format this tool reads (give --format csv, json, ics or xml)"};
  return false;
}

// Records passed over, one line per reason: a tracker's export may hold
// thousands of records of one kind the calendar does not keep.
void PrintSkipped(const std::vector<SkippedRecord>& skipped) {
  std::vector<std::pair<std::string, std::vector<int>>> byReason;
  for (const SkippedRecord& s : skipped) {
    auto found = std::find_if(byReason.begin(), byReason.end(), [&](const auto& r) { return r.first == s.reason; });
    if (found == byReason.end()) found = byReason.insert(byReason.end(), {s.reason, {}});
    found->second.push_back(s.line);
  }
  for (const auto& [reason, lines] : byReason) {
    if (lines.size() == 1) {
      std::printf("  skipped line %d: %s\n", lines.front(), reason.c_str());
      continue;
    }
    std::vector<int> distinct = lines;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::string list;
    for (std::size_t i = 0; i < distinct.size() && i < 8; ++i) list += (i ? ", " : "") + std::to_string(distinct[i]);
    if (distinct.size() > 8) list += ", ...";
    std::printf("  skipped %zu records: %s (line%s %s)\n", lines.size(), reason.c_str(), distinct.size() > 1 ? "s" : "",
                list.c_str());
  }
}

}  // namespace

int RunImport(const ToolContext& context, const std::string& path, ImportFormat format, const ImportOptions& options,
              bool dryRun) {
  InputError inputError;
  const std::string name = Printable(path);
  ImportedDays imported;
  if (!ReadImport(path, format, options, imported, inputError)) {
    const std::string seen =
        format == ImportFormat::Auto ? "" : std::string(" (read as ") + ImportFormatName(format) + ")";
    Problem(name + seen + (inputError.line > 0 ? ", line " + std::to_string(inputError.line) + ": " : " ") +
            inputError.message + "; nothing was imported");
    return kExitRefused;
  }

  ChangeSession session;
  if (!session.Begin(context, dryRun)) return kExitRefused;
  const MergeResult merged =
      MergePeriods(session.History(), GroupIntoPeriods(imported.days, imported.eachIsStart), context.today);

  std::printf("%d added, %d already present, %d refused\n", merged.Count(MergeOutcome::Added),
              merged.Count(MergeOutcome::AlreadyPresent), merged.Count(MergeOutcome::Refused));
  if (!imported.layout.empty()) std::printf("  read as %s\n", imported.layout.c_str());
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
  for (const TakenRecord& t : imported.taken) std::printf("  took line %d: %s\n", t.line, t.what.c_str());
  PrintSkipped(imported.skipped);
  for (const std::string& warning : PlausibilityWarnings(merged)) std::printf("  warning: %s\n", warning.c_str());
  if (merged.history == session.History()) {
    if (!dryRun) std::printf("nothing to write\n");
    return kExitOk;
  }
  return session.Commit(merged.history, dryRun);
}
