// pelda-dates: the calendar's period starts on a pocketpc device folder,
// from the host's command line.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "tools/commands.h"
#include "tools/date_edits.h"
#include "tools/flow_values.h"
#include "tools/iso_date.h"
#include "tools/sync_command.h"

namespace {

// "0x0804" or "2052", as pocketpc's --language takes it.
bool ParseLanguageId(const std::string& text, unsigned& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoul reports overflow through errno and does not clear it on success, so an old value must
  // be wiped first.
  errno = 0;
  // The base follows from the prefix rather than being left to strtoul, which would take a leading
  // 0 as octal: "0x0804" gives 2052, while "0804" is decimal 804.
  const bool hex = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
  const unsigned long value = std::strtoul(text.c_str(), &end, hex ? 16 : 10);
  // Trailing characters leave end short of the closing NUL, so "1033x" and a bare "0x" fail here.
  // A leading sign is refused because strtoul accepts one and wraps a negative number round to an
  // unsigned one. Zero and values above 0xFFFF are out of range. On failure out is left untouched.
  if (errno != 0 || end == nullptr || *end != 0 || value == 0 || value > 0xFFFF || text[0] == '-' || text[0] == '+') {
    return false;
  }
  out = static_cast<unsigned>(value);
  return true;
}

}  // namespace

// Options are declared first, each bound to a local variable that CLI11 fills during parse; then
// the texts that need more than CLI11's checks are converted, and last the chosen command runs. No
// Run function is called before the conversions have succeeded, so a usage error found here ends
// with kExitUsage and no command started.
int main(int argc, char** argv) {
  CLI::App app{
      "pelda-dates: the period starts recorded by the calendar on a pocketpc device folder: list and change them,\n"
      "import them from other trackers, export them (CSV, JSON, iCalendar). Writes keep the previous data file\n"
      "as MCDates.dat.bak and refuse a device folder in use by a running pocketpc.",
      "pelda-dates"};
  app.set_version_flag("--version", std::string("pelda-dates ") + PELDA_DATES_VERSION, "show the version and exit");
  // Exactly one command must be given; the chain of parsed() tests at the end relies on it.
  app.require_subcommand(1);
  // --device and --today may also follow the command.
  app.fallthrough();

  ToolContext context;
  // The default must be in place before the option is added: capture_default_str copies the
  // variable's present value into the help.
  context.deviceFolder = DefaultToolDeviceFolder();
  // Stays empty unless the option is given, which is how the code after parsing knows to keep the
  // host's date.
  std::string todayText;
  app.add_option("--device", context.deviceFolder, "the device folder (the host folder behind the device's root)")
      ->capture_default_str();
  app.add_option("--today", todayText, "the date taken as today, YYYY-MM-DD (default: the host's local date)");
  std::string languageText = "0x0409";
  app.add_option("--language", languageText,
                 "the device's user-interface language, as pocketpc's --language: 0x0409 English, 0x0804\n"
                 "Simplified Chinese, 0x0404 Traditional Chinese; the language of the calendar file's event titles")
      ->capture_default_str();

  auto* list = app.add_subcommand(
      "list", "Show the recorded starts, each cycle's length and whether it counts (18-38 days), and the longest,\n"
              "shortest and average cycle as the calendar shows them.");

  std::vector<std::string> addDates;
  bool addDry = false;
  auto* add = app.add_subcommand("add", "Record period starts. Refuses a date after today, one already recorded and\n"
                                        "one outside 1970-01-01..2030-12-31; when any is refused nothing is written.");
  add->add_option("DATE", addDates, "period starts, YYYY-MM-DD")->required();
  add->add_flag("--dry-run", addDry, "say what would change; write nothing");

  std::vector<std::string> removeDates;
  bool removeDry = false;
  auto* remove =
      app.add_subcommand("remove", "Remove recorded starts; when any date is not recorded nothing is written.");
  remove->add_option("DATE", removeDates, "recorded starts, YYYY-MM-DD")->required();
  remove->add_flag("--dry-run", removeDry, "say what would change; write nothing");

  bool clearDry = false;
  // No positional is declared, so "clear 2024-01-05" is refused by the parser instead of removing
  // everything.
  auto* clear = app.add_subcommand("clear", "Remove every recorded start (the previous file stays as MCDates.dat.bak).");
  clear->add_flag("--dry-run", clearDry, "say what would change; write nothing");

  bool restoreDry = false;
  auto* restore = app.add_subcommand(
      "restore", "Bring back MCDates.dat.bak, the history before the tool's last write that changed it; the file\n"
                 "it replaces becomes the backup, so a second restore undoes the first.");
  restore->add_flag("--dry-run", restoreDry, "say what would change; write nothing");

  std::string exportFormat = "csv";
  int months = 12;
  std::string outPath;
  // The keys serve twice: as the words the parser allows and, after parsing, to look up the enum
  // value. A format without an entry here cannot be chosen.
  const std::map<std::string, ExportFormat> exportFormats{
      {"csv", ExportFormat::Csv}, {"json", ExportFormat::Json}, {"ics", ExportFormat::Ics}};
  auto* exporter = app.add_subcommand(
      "export", "Write the recorded starts as CSV or JSON, or an iCalendar file with the recorded starts, the\n"
                "predicted starts and the fertile days of the coming months as all-day events, titled in the\n"
                "device's language (--language). Importing a newer file into a calendar replaces the predictions.");
  // The variable stays a string: IsMember rewrites "CSV" to the key "csv", without which at()
  // would throw for it later.
  exporter->add_option("--format", exportFormat, "csv, json or ics")
      ->transform(CLI::IsMember(exportFormats, CLI::ignore_case))
      ->capture_default_str();
  // The range holds whatever the format, so 0 or 121 is a usage error even with --format csv.
  exporter->add_option("--months", months, "ics: months of predictions, this month first")
      ->check(CLI::Range(1, 120))
      ->capture_default_str();
  exporter->add_option("-o,--output", outPath, "the file to write (default: standard output)");

  std::string importPath;
  std::string importFormat = "auto";
  std::string dateOrder = "auto";
  std::string flowValues;
  // Filled in two stages: the two columns straight from the parser, the flow words and the date
  // order once parsing is done, since those need converting.
  ImportOptions importOptions;
  bool importDry = false;
  const std::map<std::string, ImportFormat> importFormats{{"auto", ImportFormat::Auto},
                                                          {"csv", ImportFormat::Csv},
                                                          {"json", ImportFormat::Json},
                                                          {"ics", ImportFormat::Ics},
                                                          {"xml", ImportFormat::HealthXml}};
  const std::map<std::string, DateOrder> dateOrders{
      {"auto", DateOrder::Auto}, {"dmy", DateOrder::Dmy}, {"mdy", DateOrder::Mdy}, {"ymd", DateOrder::Ymd}};
  auto* importer = app.add_subcommand(
      "import",
      "Merge period starts from another tracker's export: a CSV (a diary with date and flow columns, drip's export,\n"
      "a sheet of starts and ends, a list of bleeding days), JSON (this tool's, Clue's, Mensinator's, Flo's), Apple\n"
      "Health's export.xml, or an iCalendar file of all-day events. A day is a bleeding day only when the file says\n"
      "so; bleeding days with no gap longer than one day are one period. A file it cannot read is refused, naming\n"
      "what it saw and the line, and nothing changes.");
  // CLI11 takes a lone "-" as a positional, not as an option, and it is passed on to RunImport
  // unchanged.
  importer->add_option("FILE", importPath, "the file to read; - for standard input")->required();
  importer->add_option("--format", importFormat, "auto, csv, json, ics or xml (Apple Health)")
      ->transform(CLI::IsMember(importFormats, CLI::ignore_case))
      ->capture_default_str();
  importer->add_option("--date-order", dateOrder,
                       "CSV: the order of day, month and year in dates such as 03.02.2024: dmy, mdy or ymd\n"
                       "(auto: only when the file leaves no doubt)")
      ->transform(CLI::IsMember(dateOrders, CLI::ignore_case))
      ->capture_default_str();
  importer->add_option("--date-column", importOptions.dateColumn,
                       "CSV: the column of the dates (its header, or its number in a file without header)");
  importer->add_option("--flow-column", importOptions.flowColumn,
                       "CSV: the column that says which days bled (its header, or its number)");
  // Bound to a plain string because ParseFlowValues takes the WORD=kind pairs apart after parsing
  // and words its own problem.
  importer->add_option("--flow-values", flowValues,
                       "what the file's own flow words mean, as WORD=bleeding, WORD=spotting or WORD=none,\n"
                       "comma-separated: 'starkt=bleeding,lite=spotting,inget=none'");
  importer->add_flag("--dry-run", importDry, "report what would be merged, with its warnings; write nothing");

  SyncOptions syncOptions;
  auto* sync = app.add_subcommand(
      "sync", "Keep a CalDAV calendar in step with the events of 'export --format ics': new ones are put, changed\n"
              "ones replaced, those no longer wanted deleted; events it did not put there are never touched. A\n"
              "server or account URL is searched for its calendar. Without URL, the url (and months, remind,\n"
              "ca-file, device) of ~/.config/pelda-dates/sync.conf. The password comes from ~/.netrc or from\n"
              "'pelda-dates login'. Only https, or plain http to this machine.");
  // Not required, unlike the URL of calendars and login, because the configuration file may supply
  // it.
  sync->add_option("URL", syncOptions.url, "the calendar (or the server or account holding one calendar)");
  sync->add_option("--months", syncOptions.months, "months of predictions, this month first")
      ->check(CLI::Range(1, 120))
      ->capture_default_str();
  // 0 is allowed and means 09:00 on the predicted day itself; 61 is refused while parsing.
  sync->add_option("--remind", syncOptions.remindDays, "a reminder at 09:00 this many days before each predicted start")
      ->check(CLI::Range(0, 60));
  sync->add_flag("--dry-run", syncOptions.dryRun, "list what would be created, updated and deleted; send nothing");
  sync->add_option("--ca-file", syncOptions.caFile, "the certificate of a private authority the server's is signed by");

  // calendars and login have variables of their own, so each can offer a URL and --ca-file without
  // mixing values with sync.
  std::string calendarsUrl;
  std::string calendarsCa;
  auto* calendars = app.add_subcommand("calendars", "List the CalDAV calendars at a server or account URL.");
  calendars->add_option("URL", calendarsUrl, "the server, account or calendar")->required();
  calendars->add_option("--ca-file", calendarsCa, "the certificate of a private certificate authority");

  std::string loginUrl;
  std::string loginCa;
  auto* login = app.add_subcommand(
      "login", "Ask for the user name and password of a CalDAV server once (the password is not shown) and keep\n"
               "them in the desktop's secret service, then list the calendars there.");
  login->add_option("URL", loginUrl, "the server, account or calendar")->required();
  login->add_option("--ca-file", loginCa, "the certificate of a private certificate authority");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help and --version too; exit prints the help, the version or the error
    // and returns 0 for the first two. Its other codes are folded into kExitUsage, so a script
    // calling the tool sees only the tool's own statuses.
    const int status = app.exit(e);
    return status == 0 ? kExitOk : kExitUsage;
  }

  // The host's date stands first and is replaced only by a --today that parses; a bad one ends the
  // run rather than falling back to the host's date in silence.
  context.today = HostToday();
  if (!todayText.empty()) {
    const std::optional<int> today = ParseIsoDate(todayText);
    if (!today) {
      std::fprintf(stderr, "pelda-dates: --today %s %s\n", Printable(todayText).c_str(),
                   IsoDateProblem(todayText).c_str());
      return kExitUsage;
    }
    context.today = *today;
  }
  // Tested whichever command was chosen, so a wrong --language stops list as well as export.
  if (!ParseLanguageId(languageText, context.language)) {
    std::fprintf(stderr, "pelda-dates: --language %s is not a language identifier (give one such as 0x0409)\n",
                 Printable(languageText).c_str());
    return kExitUsage;
  }

  if (importer->parsed()) {
    std::string problem;
    if (!ParseFlowValues(flowValues, importOptions, problem)) {
      std::fprintf(stderr, "pelda-dates: --flow-values: %s\n", problem.c_str());
      return kExitUsage;
    }
    // at() cannot miss: the default "auto" is a key, and IsMember lets through no word that is not
    // one.
    importOptions.dateOrder = dateOrders.at(dateOrder);
  }

  // Just one of the tests below holds, so their order does not matter and the starting value is
  // replaced by that command's result.
  int status = kExitUsage;
  if (list->parsed()) status = RunList(context);
  if (add->parsed()) status = RunAdd(context, addDates, addDry);
  if (remove->parsed()) status = RunRemove(context, removeDates, removeDry);
  if (clear->parsed()) status = RunClear(context, clearDry);
  if (restore->parsed()) status = RunRestore(context, restoreDry);
  // The transforms above leave the lower-case key of the table.
  if (exporter->parsed()) status = RunExport(context, exportFormats.at(exportFormat), months, outPath);
  if (importer->parsed()) status = RunImport(context, importPath, importFormats.at(importFormat), importOptions, importDry);
  // deviceFolder already holds a default, so its value cannot tell whether the user chose it; the
  // option's count can. RunSync is told because sync.conf may name a device too.
  if (sync->parsed()) status = RunSync(context, syncOptions, app.get_option("--device")->count() > 0);
  if (calendars->parsed()) status = RunCalendars(calendarsUrl, calendarsCa);
  if (login->parsed()) status = RunLogin(loginUrl, loginCa);
  // A report that could not be written is a failure to say so, not a success.
  if (std::fflush(stdout) != 0) {
    // stdout is buffered, so a full disk may show only at this flush, after the command has
    // already returned its status.
    std::fprintf(stderr, "pelda-dates: cannot write to standard output: %s; the report is incomplete\n",
                 std::strerror(errno));
    // An earlier failure keeps its own status; only a success is turned into a refusal.
    if (status == kExitOk) status = kExitRefused;
  }
  return status;
}
