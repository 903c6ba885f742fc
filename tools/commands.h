// The commands of pelda-dates, each a function from its parsed arguments
// to the exit status; messages go to stdout (results) and stderr (problems).
#pragma once

#include <string>
#include <vector>

#include "tools/import_readers.h"

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;   // a refusal or failure; nothing was written
constexpr int kExitUsage = 2;     // a bad command line

struct ToolContext {
  std::string deviceFolder;   // host folder of the device
  int today = 0;              // day number taken as today
  unsigned language = 0x0409; // the device's user-interface language (names calendar events)
};

// The host's default device folder, the same as pocketpc's:
// $XDG_DATA_HOME/pocketpc, else ~/.local/share/pocketpc.
std::string DefaultToolDeviceFolder();

// Today's day number from the host's local date.
int HostToday();

int RunList(const ToolContext& context);
int RunAdd(const ToolContext& context, const std::vector<std::string>& dates, bool dryRun);
int RunRemove(const ToolContext& context, const std::vector<std::string>& dates, bool dryRun);
int RunClear(const ToolContext& context, bool dryRun);
// Brings MCDates.dat.bak back as the data file, under the same lock and
// with the same save as every write; the file it replaces becomes the backup.
int RunRestore(const ToolContext& context, bool dryRun);

enum class ExportFormat { Csv, Json, Ics };
// outPath empty or "-": stdout.
int RunExport(const ToolContext& context, ExportFormat format, int months, const std::string& outPath);

// path "-": standard input.
int RunImport(const ToolContext& context, const std::string& path, ImportFormat format, const ImportOptions& options,
              bool dryRun);
