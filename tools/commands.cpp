#include "tools/commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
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

// How a command reads the data file it starts from.
enum class LoadRule {
  Whole,      // every entry must be one the calendar accepts (list, add, remove, import)
  Accepted,   // entries the calendar rejects are left out and named (export, clear, restore)
};

// A hive that could not be used is said once; the installer's folder and
// the default settings stand in for it.
void WarnOfHive(const DeviceData& data) {
  if (!data.HiveProblem().empty()) Problem(data.HiveProblem() + "; the calendar's defaults are used");
}

// The history of an open device folder, read by the rule; leftOut names the
// entries LoadRule::Accepted leaves out.
bool LoadByRule(DeviceData& data, LoadRule rule, std::vector<int>& history, std::vector<std::string>& leftOut,
                std::string& error) {
  return rule == LoadRule::Whole ? data.LoadHistory(history, error)
                                 : data.LoadAcceptedEntries(history, leftOut, error);
}

// What a reading command starts from: the folder as it is, without its lock
// (reading is harmless while a device runs). False, with the problem said,
// when the folder or its data file cannot be used.
bool OpenToRead(const ToolContext& context, LoadRule rule, DeviceData& data, std::vector<int>& history,
                std::vector<std::string>& leftOut) {
  std::string error;
  if (!data.Open(context.deviceFolder, error)) {
    Problem(error);
    return false;
  }
  WarnOfHive(data);
  if (!LoadByRule(data, rule, history, leftOut, error)) {
    Problem(error);
    return false;
  }
  return true;
}

// What a changing command holds: the folder's lock (unless it only tries)
// and the data as it was. Its report is printed only once the write has
// succeeded, so a failed write never follows a list of changes on stdout.
class ChangeSession {
 public:
  bool Begin(const ToolContext& context, bool dryRun, LoadRule rule = LoadRule::Whole) {
    std::string error;
    // Open refuses a folder that is not a device folder, before the lock
    // would leave its file there.
    if (!m_data.Open(context.deviceFolder, error)) {
      Problem(error + " (nothing was written)");
      return false;
    }
    // The lock is taken before the history is read, so no device boots on
    // the folder between this read and the write.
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
    // Read again under the lock: a device that wrote the folder before it
    // let go is seen as it left it.
    if (!m_data.Open(context.deviceFolder, error)) {
      Problem(error + " (nothing was written)");
      return false;
    }
    if (dryRun) WarnOfHive(m_data);
    std::string notice;
    if (!dryRun && !m_data.BeginChanges(notice, error)) {
      Problem(error + " (nothing was written)");
      return false;
    }
    if (!notice.empty()) Problem(notice);
    if (!LoadByRule(m_data, rule, m_history, m_leftOut, error)) {
      Problem(error + " (nothing was written)");
      return false;
    }
    return true;
  }

  const std::vector<int>& History() const { return m_history; }
  // Entries of the data file the calendar does not accept (LoadRule::Accepted).
  const std::vector<std::string>& LeftOut() const { return m_leftOut; }
  DeviceData& Data() { return m_data; }

  int Commit(const std::vector<int>& history, bool dryRun, const std::string& report) {
    if (dryRun) {
      std::printf("%sdry run: nothing was written\n", report.c_str());
      return kExitOk;
    }
    std::string error;
    if (!m_data.SaveHistory(history, error)) {
      Problem(error);
      return kExitRefused;
    }
    std::fputs(report.c_str(), stdout);
    return kExitOk;
  }

 private:
  DeviceData m_data;
  kernel::DeviceFolderLock m_lock;
  std::vector<int> m_history;
  std::vector<std::string> m_leftOut;
};

void PrintRefusals(const std::vector<DateRefusal>& refusals) {
  for (const DateRefusal& r : refusals) Problem(r.argument + " " + r.reason);
  Problem("nothing was written");
}

std::string Line(const std::string& text) { return text + "\n"; }

// The report's line for a data file the calendar did not accept: the save
// keeps it aside instead of a backup.
std::string RejectedKeptLine(const DeviceData& data) {
  return Line("the data file the calendar did not accept is kept as " + data.DataFileHostPath() + ".rejected");
}

// Why a file named by -o could not be written, and what to do.
std::string OutputProblem(const std::string& outPath, int error) {
  const std::string folder = std::filesystem::path(outPath).parent_path().string();
  struct stat info {};
  if (!folder.empty() && stat(folder.c_str(), &info) != 0) {
    return "cannot write " + outPath + ": the folder " + folder + " does not exist (create it first, or name " +
           "another file with -o)";
  }
  if (!folder.empty() && !S_ISDIR(info.st_mode)) {
    return "cannot write " + outPath + ": " + folder + " is not a folder";
  }
  return "cannot write " + outPath + ": " + std::strerror(error);
}

bool WriteOutput(const std::string& outPath, const std::string& text) {
  if (outPath.empty() || outPath == "-") {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return true;
    Problem(std::string("cannot write to standard output: ") + std::strerror(errno != 0 ? errno : EIO) +
            "; what it received is incomplete");
    return false;
  }
  errno = 0;
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    Problem(OutputProblem(outPath, errno != 0 ? errno : EIO));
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
  std::vector<int> history;
  std::vector<std::string> leftOut;
  if (!OpenToRead(context, LoadRule::Whole, data, history, leftOut)) return kExitRefused;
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
  std::string report;
  for (int day : days) {
    history.push_back(day);
    report += Line("added " + FormatIsoDate(day));
  }
  std::sort(history.begin(), history.end());
  return session.Commit(history, dryRun, report);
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
  std::string report;
  for (int day : days) report += Line("removed " + FormatIsoDate(day));
  return session.Commit(history, dryRun, report);
}

int RunClear(const ToolContext& context, bool dryRun) {
  ChangeSession session;
  if (!session.Begin(context, dryRun, LoadRule::Accepted)) return kExitRefused;
  if (session.History().empty() && session.LeftOut().empty()) {
    // Writing an empty file over an empty one would change nothing but the
    // backup, which must keep the last history worth keeping.
    std::printf("No period starts are recorded; nothing to write.\n");
    return kExitOk;
  }
  std::string report = Line("removed all " + std::to_string(session.History().size()) + " period starts");
  if (!session.LeftOut().empty()) report += RejectedKeptLine(session.Data());
  return session.Commit({}, dryRun, report);
}

int RunRestore(const ToolContext& context, bool dryRun) {
  ChangeSession session;
  if (!session.Begin(context, dryRun, LoadRule::Accepted)) return kExitRefused;
  std::vector<int> backup;
  std::string error;
  if (!session.Data().LoadBackup(backup, error)) {
    Problem(error + " (nothing was written)");
    return kExitRefused;
  }
  const std::string backupPath = session.Data().BackupHostPath();
  if (backup.empty()) {
    Problem(backupPath + " holds no dates; there is nothing to restore (nothing was written)");
    return kExitRefused;
  }
  if (backup == session.History() && session.LeftOut().empty()) {
    std::printf("%s already holds the %zu starts of %s; nothing to write\n",
                session.Data().DataFileHostPath().c_str(), backup.size(), backupPath.c_str());
    return kExitOk;
  }
  std::string report = Line("restored " + std::to_string(backup.size()) + " period starts (" +
                            FormatIsoDate(backup.front()) + " to " + FormatIsoDate(backup.back()) + ") from " +
                            backupPath);
  if (!session.LeftOut().empty()) {
    report += RejectedKeptLine(session.Data());
  } else if (!session.History().empty()) {
    report += Line("the " + std::to_string(session.History().size()) + " starts it replaced are now in " +
                   backupPath + " (restore again to bring them back)");
  }
  return session.Commit(backup, dryRun, report);
}

int RunExport(const ToolContext& context, ExportFormat format, int months, const std::string& outPath) {
  DeviceData data;
  std::vector<int> history;
  std::vector<std::string> leftOut;
  if (!OpenToRead(context, LoadRule::Accepted, data, history, leftOut)) return kExitRefused;
  // The dates the calendar would load are exported; the others are named,
  // so an export is the way out of a file the calendar rejects.
  for (const std::string& entry : leftOut) {
    Problem("warning: " + data.DataFileHostPath() + " " + entry + ", outside " + FormatIsoDate(FirstAcceptedEntry) +
            ".." + FormatIsoDate(LastAcceptedEntry) + "; the calendar does not accept it and the export leaves it out");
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
      if (outlook.requestedEndDay > outlook.endDay) {
        Problem("note: predictions and fertile days stop at " + FormatIsoDate(outlook.endDay - 1) +
                ", the last day the calendar shows; --months " + std::to_string(months) + " would reach to " +
                FormatIsoDate(outlook.requestedEndDay - 1));
      }
      if (!ExportIcs(history, outlook, IcsLanguageOf(context.language), std::time(nullptr), text)) {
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
  // "-" is standard input, read whole within the same limit as a file. An
  // Apple Health export is streamed from its file, which a pipe cannot be
  // for a reader that must know it is regular and bounded.
  const bool fromStdin = path == "-";
  std::string text;
  if (fromStdin) {
    if (!ReadStandardInput(text, error)) return false;
    if (format == ImportFormat::Auto) format = DetectImportFormat(path, text);
    if (format == ImportFormat::HealthXml) {
      error = {0, "holds Apple Health's export.xml, which is read from its file: give the file's path instead of -"};
      return false;
    }
  } else {
    if (format == ImportFormat::Auto) format = DetectImportFormat(path, HeadOf(path));
    if (format == ImportFormat::HealthXml) return ReadHealthXmlDays(path, imported, error);
    if (!ReadInputFile(path, text, error)) return false;
  }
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
std::string SkippedLines(const std::vector<SkippedRecord>& skipped) {
  std::vector<std::pair<std::string, std::vector<int>>> byReason;
  for (const SkippedRecord& s : skipped) {
    auto found = std::find_if(byReason.begin(), byReason.end(), [&](const auto& r) { return r.first == s.reason; });
    if (found == byReason.end()) found = byReason.insert(byReason.end(), {s.reason, {}});
    found->second.push_back(s.line);
  }
  std::string text;
  for (const auto& [reason, lines] : byReason) {
    if (lines.size() == 1) {
      text += Line("  skipped line " + std::to_string(lines.front()) + ": " + reason);
      continue;
    }
    std::vector<int> distinct = lines;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::string list;
    for (std::size_t i = 0; i < distinct.size() && i < 8; ++i) list += (i ? ", " : "") + std::to_string(distinct[i]);
    if (distinct.size() > 8) list += ", ...";
    text += Line("  skipped " + std::to_string(lines.size()) + " records: " + reason + " (line" +
                 (distinct.size() > 1 ? "s " : " ") + list + ")");
  }
  return text;
}

}  // namespace

int RunImport(const ToolContext& context, const std::string& path, ImportFormat format, const ImportOptions& options,
              bool dryRun) {
  InputError inputError;
  const std::string name = path == "-" ? "standard input" : Printable(path);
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

  std::string report = Line(std::to_string(merged.Count(MergeOutcome::Added)) + " added, " +
                            std::to_string(merged.Count(MergeOutcome::AlreadyPresent)) + " already present, " +
                            std::to_string(merged.Count(MergeOutcome::Refused)) + " refused");
  if (!imported.layout.empty()) report += Line("  read as " + imported.layout);
  for (const MergedStart& s : merged.starts) {
    const std::string date = FormatIsoDate(s.run.first);
    const std::string line = std::to_string(s.run.line);
    switch (s.outcome) {
      case MergeOutcome::Added:
        report += Line("  added " + date + " (line " + line + ")");
        break;
      case MergeOutcome::AlreadyPresent:
        report += Line("  already present " + date + " (line " + line + "; recorded as " +
                       FormatIsoDate(s.presentAs) + ")");
        break;
      case MergeOutcome::Refused:
        report += Line("  refused " + date + " (line " + line + "): " + s.reason);
        break;
    }
  }
  for (const TakenRecord& t : imported.taken) report += Line("  took line " + std::to_string(t.line) + ": " + t.what);
  report += SkippedLines(imported.skipped);
  for (const std::string& warning : PlausibilityWarnings(merged)) report += Line("  warning: " + warning);
  if (merged.history == session.History()) {
    std::fputs(report.c_str(), stdout);
    if (!dryRun) std::printf("nothing to write\n");
    return kExitOk;
  }
  return session.Commit(merged.history, dryRun, report);
}
