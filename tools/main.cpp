// pelda-dates: the calendar's period starts on a pocketpc device folder,
// from the host's command line.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>

#include "tools/commands.h"
#include "tools/flow_values.h"
#include "tools/iso_date.h"

int main(int argc, char** argv) {
  CLI::App app{
      "pelda-dates: the period starts recorded by the calendar on a pocketpc device folder: list and change them,\n"
      "import them from other trackers, export them (CSV, JSON, iCalendar). Writes keep the previous data file\n"
      "as MCDates.dat.bak and refuse a device folder in use by a running pocketpc.",
      "pelda-dates"};
  app.require_subcommand(1);
  // --device and --today may also follow the command.
  app.fallthrough();

  ToolContext context;
  context.deviceFolder = DefaultToolDeviceFolder();
  std::string todayText;
  app.add_option("--device", context.deviceFolder, "the device folder (the host folder behind the device's root)")
      ->capture_default_str();
  app.add_option("--today", todayText, "the date taken as today, YYYY-MM-DD (default: the host's local date)");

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
  auto* clear = app.add_subcommand("clear", "Remove every recorded start (the previous file stays as MCDates.dat.bak).");
  clear->add_flag("--dry-run", clearDry, "say what would change; write nothing");

  std::string exportFormat = "csv";
  int months = 12;
  std::string outPath;
  const std::map<std::string, ExportFormat> exportFormats{
      {"csv", ExportFormat::Csv}, {"json", ExportFormat::Json}, {"ics", ExportFormat::Ics}};
  auto* exporter = app.add_subcommand(
      "export", "Write the recorded starts as CSV or JSON, or an iCalendar file with the recorded starts, the\n"
                "predicted starts and the fertile days of the coming months as all-day events.");
  exporter->add_option("--format", exportFormat, "csv, json or ics")
      ->transform(CLI::IsMember(exportFormats, CLI::ignore_case))
      ->capture_default_str();
  exporter->add_option("--months", months, "ics: months of predictions, this month first")
      ->check(CLI::Range(1, 120))
      ->capture_default_str();
  exporter->add_option("-o,--output", outPath, "the file to write (default: standard output)");

  std::string importPath;
  std::string importFormat = "auto";
  std::string dateOrder = "auto";
  std::string flowValues;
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
  importer->add_option("FILE", importPath, "the file to read")->required();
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
  importer->add_option("--flow-values", flowValues,
                       "what the file's own flow words mean, as WORD=bleeding, WORD=spotting or WORD=none,\n"
                       "comma-separated: 'starkt=bleeding,lite=spotting,inget=none'");
  importer->add_flag("--dry-run", importDry, "report what would be merged, with its warnings; write nothing");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? kExitOk : kExitUsage;
  }

  context.today = HostToday();
  if (!todayText.empty()) {
    const std::optional<int> today = ParseIsoDate(todayText);
    if (!today) {
      std::fprintf(stderr, "pelda-dates: --today %s is not a date of the form YYYY-MM-DD\n", todayText.c_str());
      return kExitUsage;
    }
    context.today = *today;
  }

  if (importer->parsed()) {
    std::string problem;
    if (!ParseFlowValues(flowValues, importOptions, problem)) {
      std::fprintf(stderr, "pelda-dates: --flow-values: %s\n", problem.c_str());
      return kExitUsage;
    }
    importOptions.dateOrder = dateOrders.at(dateOrder);
  }

  if (list->parsed()) return RunList(context);
  if (add->parsed()) return RunAdd(context, addDates, addDry);
  if (remove->parsed()) return RunRemove(context, removeDates, removeDry);
  if (clear->parsed()) return RunClear(context, clearDry);
  // The transforms above leave the lower-case key of the table.
  if (exporter->parsed()) return RunExport(context, exportFormats.at(exportFormat), months, outPath);
  if (importer->parsed()) {
    return RunImport(context, importPath, importFormats.at(importFormat), importOptions, importDry);
  }
  return kExitUsage;
}
